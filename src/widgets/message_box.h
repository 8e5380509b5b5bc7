#pragma once
// Every message box of the program goes through here, so tests can answer them.
#include <QMessageBox>
#include <QString>
#include <functional>
#include <map>

class QWidget;

// The standard error report: a message box with the error's text.
void ShowErrorReport(QWidget* parent, const QString& text);

// Captions of the program's own for some of a question's buttons.
using ButtonCaptions = std::map<QMessageBox::StandardButton, QString>;

// A question, some of whose buttons may carry captions of the program's own ({Yes,
// "&Restore"}). Returns the button pressed; closing the box (Esc, the close box) presses
// Cancel or No when the box has one, else it gives NoButton.
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        const ButtonCaptions& captions = {});

// A plain message with an OK button.
void ShowMessage(QWidget* parent, const QString& text);

// The About box: the program's icon, a title of its own and rich text. Tests see it as a
// plain message.
void ShowAboutBox(QWidget* parent, const QString& title, const QString& text);

// Test-only: when set, receives every message box instead of showing it and gives the
// answer (ignored for error reports and plain messages).
struct MessageBoxCall {
    enum Kind { Error, Question, Message } kind;
    QString text;
    QMessageBox::StandardButtons buttons;
};
using MessageBoxHook = std::function<QMessageBox::StandardButton(const MessageBoxCall&)>;
void SetMessageBoxHookForTesting(MessageBoxHook hook);
