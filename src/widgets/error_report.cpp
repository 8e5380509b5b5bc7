#include "widgets/error_report.h"

#include <stdexcept>

QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

void ReportException(QWidget* parent, const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = ErrorText(e);
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    ShowErrorReport(parent, text);
}
