#pragma once
// Drives the choice dialog while it runs modally: each time frmAuto opens, the next
// step of the script works its real widgets (mouse clicks, typed keys) and closes it.
// A showing with no step left, or a step that leaves the dialog open, cancels it.
#include "support/program_fixture.h"
#include "translation/choice_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

class DialogScript : public QObject {
public:
    using Step = std::function<void(TfrmAuto&)>;

    DialogScript() : dialog_(frmAuto) { dialog_->installEventFilter(this); }
    ~DialogScript() override {
        if (dialog_) dialog_->removeEventFilter(this);
    }

    void Then(Step step) { steps_.push_back(std::move(step)); }

    int shown = 0;      // showings of the dialog
    int unexpected = 0; // showings with no step left
    QStringList words;  // the word label at each showing

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type first: the dialog's own destructor hides it, and a look at dialog_
        // then would see a QDialog no longer of its class.
        if (event->type() == QEvent::Show && watched == dialog_ &&
            !static_cast<QShowEvent*>(event)->spontaneous())
            QTimer::singleShot(0, this, [this] { RunNext(); }); // inside the modal loop
        return false;
    }

private:
    void RunNext() {
        if (!dialog_ || !dialog_->isVisible()) return;
        // However the step ends (a failed check returns early), the dialog closes, so a
        // failure never leaves a modal dialog waiting for the test's timeout.
        const CloseWhenDone closer{dialog_};
        ++shown;
        words << dialog_->Label2->text();
        // The list has the focus when the dialog opens.
        QTRY_VERIFY(dialog_->ListBox1->hasFocus());
        if (steps_.empty()) {
            ++unexpected;
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*dialog_);
    }

    struct CloseWhenDone {
        QPointer<TfrmAuto> dialog;
        ~CloseWhenDone() {
            if (dialog && dialog->isVisible()) dialog->reject();
        }
    };

    QPointer<TfrmAuto> dialog_;
    std::deque<Step> steps_;
};

// The user's gestures.
inline void ClickRow(TfrmAuto& d, int row) { ClickRow(d.ListBox1, row); }

inline void TypeNew(TfrmAuto& d, const QString& text) {
    QTest::mouseClick(d.Edit1, Qt::LeftButton);
    QTest::keyClicks(d.Edit1, text);
}

inline void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

inline QStringList Rows(const TfrmAuto& d) {
    QStringList rows;
    for (int i = 0; i < d.ListBox1->count(); ++i) rows << d.ListBox1->item(i)->text();
    return rows;
}
