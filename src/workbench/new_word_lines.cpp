#include "workbench/new_word_lines.h"

void NewWordLines::Forget(int lines) { lines_.assign(static_cast<std::size_t>(lines), {}); }

void NewWordLines::Replace(int first, int removed, int added, int linesNow) {
    if (first < 0 || removed < 0 || added < 0 || first + removed > Count() ||
        Count() - removed + added != linesNow) {
        Forget(linesNow);
        return;
    }
    const auto at = lines_.begin() + first;
    lines_.erase(at, at + removed);
    lines_.insert(lines_.begin() + first, static_cast<std::size_t>(added), State::Unknown);
}

void NewWordLines::Learn(int line, bool holdsNew) {
    if (line >= 0 && line < Count())
        lines_[static_cast<std::size_t>(line)] = holdsNew ? State::NewWord : State::NoNewWord;
}

bool NewWordLines::MayHoldNew(int line) const {
    return line < 0 || line >= Count() ||
           lines_[static_cast<std::size_t>(line)] != State::NoNewWord;
}
