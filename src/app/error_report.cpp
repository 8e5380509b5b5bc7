#include "app/error_report.h"

#include "app/win1252.h"

#include <stdexcept>

void ReportException(QWidget* parent, const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Messages carry file names and words of the text: Windows-1252 bytes.
        text = toQt(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    ShowErrorReport(parent, text);
}
