#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
} // namespace

void SetMessageBoxHookForTesting(MessageBoxHook hook) { Hook() = std::move(hook); }

void ShowErrorReport(QWidget* parent, const QString& text) {
    if (Hook()) {
        Hook()({MessageBoxCall::Error, text, QMessageBox::Ok});
        return;
    }
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        const ButtonCaptions& captions) {
    if (Hook()) return Hook()({MessageBoxCall::Question, text, buttons});
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text, buttons,
                    parent);
    box.setDefaultButton(defaultButton);
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(caption);
    box.exec();
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (Hook()) {
        Hook()({MessageBoxCall::Message, text, QMessageBox::Ok});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ShowAboutBox(QWidget* parent, const QString& title, const QString& text) {
    if (Hook()) {
        Hook()({MessageBoxCall::Message, text, QMessageBox::Ok});
        return;
    }
    QMessageBox::about(parent, title, text);
}
