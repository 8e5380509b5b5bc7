#pragma once
// What the next-new-word search has learnt about each line of the text, so that a line
// known to hold no new word is passed over without being read again. A line is unknown
// again once it is edited; every line is, when the vocabulary changes in a way that can
// make a word new again. Learning only ever skips lines proven empty of new words, so a
// line with one is never passed over.
#include <cstdint>
#include <vector>

class NewWordLines {
public:
    // The text now has `lines` lines, none of them known.
    void Forget(int lines);
    // An edit replaced `removed` lines from `first` on by `added` lines, now unknown. An
    // edit that does not fit the lines known (they were not counted for this text)
    // forgets them all.
    void Replace(int first, int removed, int added, int linesNow);
    // What a look at a whole line found.
    void Learn(int line, bool holdsNew);
    // False only for a line known to hold no new word.
    bool MayHoldNew(int line) const;
    int Count() const { return static_cast<int>(lines_.size()); }

private:
    enum class State : std::uint8_t { Unknown, NoNewWord, NewWord };
    std::vector<State> lines_;
};
