// Writes file reports as a table for people, JSON for scripts (an array, one object per file,
// keys as the manual lists them) or CSV for spreadsheets (a header, one row per file).
#pragma once

#include <cstdio>

#include "FileReport.h"

class ReportWriter {
public:
    enum Format { kTable, kJson, kCsv };

    ReportWriter(std::FILE* out, Format format);

    void begin();
    void add(const FileReport& report);
    void end();

private:
    void table(const FileReport& report);
    void json(const FileReport& report);
    void csv(const FileReport& report);

    std::FILE* out;
    Format format;
    int written = 0;
};
