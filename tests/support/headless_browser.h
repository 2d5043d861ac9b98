// Headless Chromium, for the tests of what a page shows a person: the DOM
// the browser builds from it, the page printed to PDF, a screenshot; and
// poppler's pdftotext, which reads the words back out of a PDF. A test
// skips where a tool is not installed (CI installs both).
#pragma once

#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace talven::testing {

class HeadlessBrowser {
public:
    // A browser whose profile lies in `scratch`; `scratch` outlives it.
    explicit HeadlessBrowser(const TempDir& scratch);

    // Empty when Chromium is installed, else the reason a test skips.
    std::string missing() const;

    // The DOM of the page at `path`, serialised.
    std::string dom(const std::string& path) const;

    // The page printed to `pdf` on the browser's default sheet, without the
    // header and footer it would add; true when the PDF was written.
    bool printToPdf(const std::string& path, const std::string& pdf) const;

    // The page in a window of `width` by `height` pixels, as a PNG.
    bool screenshot(const std::string& path, const std::string& png, int width, int height) const;

private:
    RunResult run(std::vector<std::string> arguments) const;

    std::string chromium_;
    std::string profile_;
};

// Empty when pdftotext is installed, else the reason a test skips.
std::string missingPdfText();

// The text of a PDF, each line as it stands on the sheet.
std::string pdfText(const std::string& pdf);

// Each word of a PDF with its box in points, one `<word xMin=...>` element
// a word, as `pdftotext -bbox` writes them.
std::string pdfWordBoxes(const std::string& pdf);

}  // namespace talven::testing
