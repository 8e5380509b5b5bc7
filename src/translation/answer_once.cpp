// The choice dialog's "Use this answer for every occurrence in this pass": the pass
// reuses the answer for the word's later occurrences instead of asking again.
#include "translation/choice_dialog.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
constexpr int kRowHeight = 26; // the row the check box adds below the buttons
}

void TfrmAuto::BuildAnswerOnceBox() {
    const int top = height();
    chkEveryOccurrence =
        new QCheckBox(QStringLiteral("Use this answer for every &occurrence in this pass"), this);
    chkEveryOccurrence->setObjectName(QStringLiteral("chkEveryOccurrence"));
    chkEveryOccurrence->setGeometry(8, top + 2, width() - 16, kRowHeight - 4);
    resize(width(), top + kRowHeight);
    QWidget::setTabOrder(Button5, chkEveryOccurrence);
}

bool TfrmAuto::AnswerForEveryOccurrence() const { return chkEveryOccurrence->isChecked(); }
