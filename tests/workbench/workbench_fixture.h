#pragma once
// The running program with its main window shown offscreen on a given text and
// vocabulary, and real mouse presses on the characters of the text box.
#include "app/list_box.h"
#include "app/memo_box.h"
#include "app/win1252.h"
#include "support/app_fixture.h"

#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <optional>
#include <string>
#include <vector>

class Workbench {
public:
    // text: the text box's content (CR LF lines); vocabulary: the vocabulary file.
    explicit Workbench(const std::string& text, const std::string& vocabulary = "") {
        if (!vocabulary.empty()) folder.Write("default.tdv", vocabulary);
        program.emplace();
        Box()->ResetText(text);
        Main()->show();
        if (!QTest::qWaitForWindowExposed(Main())) qWarning("main window not exposed");
    }

    TfrmMain* Main() const { return frmMain; }
    TMemoBox* Box() const { return frmMain->memMainTextBox; }

    // The point in the text box's viewport where the caret before offset (counted in
    // the CR LF text) stands.
    QPoint PointAt(int offset) const {
        QTextCursor c(Box()->document());
        c.setPosition(Box()->OffsetToPosition(offset));
        return Box()->cursorRect(c).center();
    }
    // A real mouse click at the caret place before offset.
    void ClickAt(int offset, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Box()->viewport(), button, {}, PointAt(offset));
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < Main()->lbxTranslations->count(); ++i)
            rows.push_back(Main()->lbxTranslations->RowText(i));
        return rows;
    }
    std::string Word() const { return fromQt(Main()->lblWord->text()); }
    std::string FileConfigBytes() const { return folder.Read("defaulttext.txt.cfg"); }
    std::string VocabFileBytes() const {
        return folder.Exists("default.tdv") ? folder.Read("default.tdv") : std::string();
    }

    TempAppFolder folder;
    std::optional<RunningProgram> program;
};
