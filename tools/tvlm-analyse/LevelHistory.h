// Bar positions over time for the plot, in a fixed number of columns however long the file: when
// the columns run out, neighbours merge (their maxima) and every column covers twice the blocks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class LevelHistory {
public:
    explicit LevelHistory(int capacity = 2048);

    // One block's four bar positions, meter order.
    void add(const std::int32_t positions[4]);

    int columns() const { return used; }
    std::int64_t blocksPerColumn() const { return perColumn; }
    std::int64_t blocks() const { return total; }
    // Highest position of meter m in column c.
    std::int32_t at(int c, int m) const { return data[static_cast<std::size_t>(c)][static_cast<std::size_t>(m)]; }

private:
    std::vector<std::array<std::int32_t, 4>> data;
    int used = 0;
    std::int64_t perColumn = 1;
    std::int64_t inColumn = 0;
    std::int64_t total = 0;
};
