#include "LevelHistory.h"

#include <algorithm>

LevelHistory::LevelHistory(int capacity) : data(static_cast<std::size_t>(std::max(2, capacity & ~1))) {}

void LevelHistory::add(const std::int32_t positions[4]) {
    if (inColumn == perColumn || used == 0) {
        if (used == static_cast<int>(data.size())) {
            for (int c = 0; c < used / 2; ++c)
                for (std::size_t m = 0; m < 4; ++m)
                    data[static_cast<std::size_t>(c)][m] = std::max(data[static_cast<std::size_t>(2 * c)][m],
                                                                    data[static_cast<std::size_t>(2 * c + 1)][m]);
            used /= 2;
            perColumn *= 2;
            // The last merged column is full, so the new block starts a fresh one.
        }
        data[static_cast<std::size_t>(used)] = {positions[0], positions[1], positions[2], positions[3]};
        ++used;
        inColumn = 1;
    } else {
        auto& column = data[static_cast<std::size_t>(used - 1)];
        for (std::size_t m = 0; m < 4; ++m) column[m] = std::max(column[m], positions[m]);
        ++inColumn;
    }
    ++total;
}
