#pragma once

#include <string>
#include <vector>

class QImage;

namespace kv::test {

// The pages of a PDF file Qt wrote (its page objects); -1 when it can't be read.
int PdfPages(const std::string& path);

// The text of a PDF file's pages as pdftotext reads it: only what lies on
// the paper, each run of blanks as one blank.
std::string PdfText(const std::string& path);

// The pages of a PDF file rendered as a user sees them (pdftoppm, without
// smoothing) at `dpi`, their images written into `folder`; none when it
// cannot be rendered.
std::vector<QImage> RenderPdf(const std::string& pdf, int dpi, const std::string& folder);

// The pixels of a page that have colour: whose red, green and blue differ
// by more than `tolerance`.
int ColouredPixels(const QImage& page, int tolerance = 2);

} // namespace kv::test
