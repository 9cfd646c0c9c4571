#pragma once

#include <string>

namespace kv::test {

// The pages of a PDF file Qt wrote (its page objects); -1 when it can't be read.
int PdfPages(const std::string& path);

// The text of a PDF file's pages as pdftotext reads it: only what lies on
// the paper, each run of blanks as one blank.
std::string PdfText(const std::string& path);

} // namespace kv::test
