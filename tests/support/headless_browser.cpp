// Headless Chromium and pdftotext run as child processes, like the
// programs under test.
#include "support/headless_browser.h"

#include <filesystem>
#include <vector>

#include "support/program_runner.h"

namespace talven::testing {

namespace {

std::string pdfTextTool() { return findOnPath("pdftotext"); }

RunResult runTool(const std::string& executable, std::vector<std::string> arguments) {
    RunOptions options;
    options.executable = executable;
    options.arguments = std::move(arguments);
    return runProgram(options);
}

std::string fileUrl(const std::string& path) { return "file://" + path; }

}  // namespace

HeadlessBrowser::HeadlessBrowser(const TempDir& scratch)
    : chromium_(findOnPath("chromium")), profile_(scratch.file("browser-profile")) {}

std::string HeadlessBrowser::missing() const {
    return chromium_.empty() ? "no chromium: the page is not rendered (apt-get install chromium)"
                             : "";
}

// Without a sandbox, which a test run as root cannot have; the pages are
// the tests' own.
RunResult HeadlessBrowser::run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"--headless", "--no-sandbox", "--disable-gpu",
                                         "--user-data-dir=" + profile_});
    return runTool(chromium_, std::move(arguments));
}

std::string HeadlessBrowser::dom(const std::string& path) const {
    return run({"--dump-dom", fileUrl(path)}).standardOutput;
}

bool HeadlessBrowser::printToPdf(const std::string& path, const std::string& pdf) const {
    // The second flag is the first's name in older versions.
    run({"--no-pdf-header-footer", "--print-to-pdf-no-header", "--print-to-pdf=" + pdf,
         fileUrl(path)});
    return std::filesystem::exists(pdf);
}

bool HeadlessBrowser::screenshot(const std::string& path, const std::string& png, int width,
                                 int height) const {
    run({"--window-size=" + std::to_string(width) + "," + std::to_string(height),
         "--screenshot=" + png, fileUrl(path)});
    return std::filesystem::exists(png);
}

std::string missingPdfText() {
    return pdfTextTool().empty()
               ? "no pdftotext: the printed page is not read (apt-get install poppler-utils)"
               : "";
}

std::string pdfText(const std::string& pdf) {
    // In reading order a marked blank's box may take the words after it
    // elsewhere; the layout keeps each line as it stands on the sheet.
    return runTool(pdfTextTool(), {"-layout", pdf, "-"}).standardOutput;
}

std::string pdfWordBoxes(const std::string& pdf) {
    return runTool(pdfTextTool(), {"-bbox", pdf, "-"}).standardOutput;
}

}  // namespace talven::testing
