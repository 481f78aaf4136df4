#include "Levels.h"

#include <cmath>
#include <limits>

#include "APluginEditor.h"

namespace {
constexpr double kUnit = 8388608.0;  // a sample of 1.0
constexpr double kMinusInf = -std::numeric_limits<double>::infinity();
}  // namespace

namespace Levels {

double dbfs(std::int32_t level) { return level > 0 ? 20.0 * std::log10(level / kUnit) : kMinusInf; }

double onScale(std::int32_t level, float kxx) {
    return level > 0 ? 20.0 * std::log10(level / static_cast<double>(APluginEditor::referenceLevel(kxx))) : kMinusInf;
}

double referenceDbfs(float kxx) {
    return 20.0 * std::log10(static_cast<double>(APluginEditor::referenceLevel(kxx)) / kUnit);
}

double linearDb(double value) { return value > 0.0 ? 20.0 * std::log10(value) : kMinusInf; }

}  // namespace Levels
