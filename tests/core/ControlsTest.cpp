/*
 * Drives the list view, list box, slider, tab control and type-ahead buffer directly, with no
 * window behind them. The list tests fill a control in unsorted order, then read rows back by
 * index to check where each landed. Most of the detail concerns state that refers to rows by index
 * (selection, mark, focus), which has to shift whenever a row is inserted or deleted before it.
 * Replacing a row is checked against a second box that does the same work as a delete and an add.
 * The type-ahead tests pass in their own times, so nothing waits on a clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/SimpleControls.h"
#include "core/controls/TypeAhead.h"
#include "core/text/Text.h"

namespace wordtools {
namespace {

// Reads column 0 from top to bottom, so one comparison checks both the order and the number of
// rows.
std::vector<Text> Keys(const ListView& list) {
    std::vector<Text> keys;
    for (int i = 0; i < list.ItemCount(); ++i)
        keys.push_back(list.ItemText(i, 0));
    return keys;
}

TEST(ListView, InsertsAtTheSortedPlaceWithCaseIgnored) {
    ListView list(1);
    // Case is ignored, so "apple" ties with "Apple". A tie goes after the equal row already there,
    // and the search for "APPLE" then returns 0, the first of the two.
    for (const char16_t* word : {u"cherry", u"Apple", u"banana", u"apple"})
        list.InsertItem(word);
    EXPECT_EQ(Keys(list), (std::vector<Text>{u"Apple", u"apple", u"banana", u"cherry"}));
    EXPECT_EQ(list.FindItem(u"APPLE"), 0);
    EXPECT_EQ(list.FindItem(u"BANANA"), 2);
    EXPECT_EQ(list.FindItem(u"kiwi"), -1);
}

TEST(ListView, ChangingARowsTextDoesNotMoveIt) {
    ListView list(1);
    for (const char16_t* word : {u"apple", u"cherry"})
        list.InsertItem(word);
    // Only an insert picks a sorted place. The new text is stored in row 0 although "zebra" sorts
    // after "cherry", so indexes held by a caller stay valid across an edit.
    list.SetItemText(0, 0, u"zebra");
    EXPECT_EQ(Keys(list), (std::vector<Text>{u"zebra", u"cherry"}));
}

TEST(ListView, BulkFillIsStableForEqualKeys) {
    ListView list(1);
    // The second column records the input order. "x" (1) and "X" (3) are equal keys and keep that
    // order at rows 1 and 2, and reading column 1 there shows that the cells of a row move
    // together.
    list.ReplaceAllItems({{u"x", u"1"}, {u"Y", u"2"}, {u"X", u"3"}, {u"a", u"4"}});
    ASSERT_EQ(list.ItemCount(), 4);
    EXPECT_EQ(Keys(list), (std::vector<Text>{u"a", u"x", u"X", u"Y"}));
    EXPECT_EQ(list.ItemText(1, 1), u"1");
    EXPECT_EQ(list.ItemText(2, 1), u"3");
}

TEST(ListView, SelectionFollowsItsRowAsRowsComeAndGo) {
    ListView list(1);
    for (const char16_t* word : {u"b", u"d"})
        list.InsertItem(word);
    // Selects "d" and sets the mark on it. Inserting "a" at 0 pushes it from 1 to 2, and deleting
    // row 0 brings it back to 1. Deleting row 1 then removes "d" itself, so selection and mark
    // become -1 instead of passing to "b".
    list.TapRow(1);  // d
    list.InsertItem(u"a");
    EXPECT_EQ(list.SelectionMark(), 2);
    EXPECT_TRUE(list.IsSelected(2));
    list.DeleteItem(0);
    EXPECT_EQ(list.SelectedItem(), 1);
    list.DeleteItem(1);
    EXPECT_EQ(list.SelectedItem(), -1);
    EXPECT_EQ(list.SelectionMark(), -1);
}

// A row inserted at the very index of the selected, marked and focused row goes before it, so all
// three follow their row; one that sorts equal goes after it and moves nothing.
TEST(ListView, SelectionMarkAndFocusFollowTheirRowWhenARowIsInsertedAtItsIndex) {
    struct Case {
        const char16_t* inserted;
        int insertedAt;
        // "d" starts at 1. "c" lands at 1 and pushes it to 2, "a" lands at 0 and does the same,
        // while "D" and "e" land at 2, behind it, and leave it at 1.
        int followed;  // where the selected row is afterwards
    } cases[] = {{u"c", 1, 2}, {u"D", 2, 1}, {u"a", 0, 2}, {u"e", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.inserted));
        ListView list(1);
        for (const char16_t* word : {u"b", u"d"})
            list.InsertItem(word);
        list.TapRow(1);  // d
        EXPECT_EQ(list.InsertItem(c.inserted), c.insertedAt);
        EXPECT_EQ(list.SelectedItem(), c.followed);
        EXPECT_EQ(list.SelectionMark(), c.followed);
        EXPECT_EQ(list.FocusedItem(), c.followed);
        // Tells the selected "d" from an inserted "D", which an index check alone would not.
        EXPECT_EQ(list.ItemText(c.followed, 0), u"d");
    }
    // The mark and the focus of a lost selection follow their row as well.
    ListView list(1);
    for (const char16_t* word : {u"b", u"d"})
        list.InsertItem(word);
    list.TapRow(1);
    // Drops the selection but leaves mark and focus on row 1, so the insert of "c" at 1 moves
    // those two to 2 while the selection stays -1.
    list.ClearSelection();
    list.InsertItem(u"c");
    EXPECT_EQ(list.SelectedItem(), -1);
    EXPECT_EQ(list.SelectionMark(), 2);
    EXPECT_EQ(list.FocusedItem(), 2);
}

TEST(ListBox, TheSelectionFollowsItsRowWhenARowIsInsertedAtItsIndex) {
    ListBox box(1);
    for (const char16_t* word : {u"b", u"d"})
        box.AddString(word);
    box.SelectString(u"d");
    EXPECT_EQ(box.AddString(u"c"), 1);
    EXPECT_EQ(box.CurrentSelection(), 2);
    // "D" ties with "d" at row 2 and goes after it, at 3, so the selection does not move.
    EXPECT_EQ(box.AddString(u"D"), 3);
    EXPECT_EQ(box.CurrentSelection(), 2);
}

TEST(ListBox, KeepsSortedRowsAndFindsWithCaseIgnored) {
    ListBox box(1);
    for (const char16_t* word : {u"pear", u"Apple", u"apple", u"banana"})
        box.AddString(word);
    EXPECT_EQ(box.GetText(0), u"Apple");
    EXPECT_EQ(box.GetText(1), u"apple");
    // The exact search ignores case but needs the whole text, so "pea" does not find "pear".
    // SelectString below accepts a prefix: "BA" selects "banana" at row 2.
    EXPECT_EQ(box.FindStringExact(u"PEAR"), 3);
    EXPECT_EQ(box.FindStringExact(u"pea"), -1);
    EXPECT_EQ(box.SelectString(u"BA"), 2);
    EXPECT_EQ(box.CurrentSelection(), 2);
    // A search that finds nothing returns -1 and keeps the earlier selection.
    EXPECT_EQ(box.SelectString(u"zz"), -1);
    EXPECT_EQ(box.CurrentSelection(), 2);
    EXPECT_EQ(box.DeleteString(-1), -1);
    // The result is the number of rows left, 3 of 4, or -1 for a bad index. Removing row 0 moves
    // the selection from 2 to 1.
    EXPECT_EQ(box.DeleteString(0), 3);
    EXPECT_EQ(box.CurrentSelection(), 1);
}

TEST(TypeAhead, LettersWithinASecondMakeOnePrefixAndAPauseOrAClockGoingBackStartsOver) {
    struct Step {
        const char16_t* typed;
        // The caller supplies the time in milliseconds. The gap is measured from the previous
        // letter and 1000 still extends: 5900 to 6800 is 900 and continues the prefix, 6800 to
        // 7801 is 1001 and starts a new one.
        std::int64_t atMs;
        const char16_t* prefix;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"900 ms extends", {{u"c", 5000, u"c"}, {u"h", 5900, u"ch"}}},
        {"1000 ms still extends", {{u"c", 5000, u"c"}, {u"h", 6000, u"ch"}}},
        {"1001 ms starts over", {{u"c", 5000, u"c"}, {u"h", 6001, u"h"}}},
        {"each pause counts from the last letter",
         {{u"c", 5000, u"c"}, {u"h", 5900, u"ch"}, {u"e", 6800, u"che"}, {u"r", 7801, u"r"}}},
        {"a clock that goes back starts over", {{u"c", 5000, u"c"}, {u"h", 4999, u"h"}}},
        {"several units at once", {{u"ch", 0, u"ch"}, {u"er", 10, u"cher"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeAhead typeAhead;
        // The steps of a case share one buffer, since each result depends on the text and time
        // left by the step before.
        for (const Step& step : c.steps)
            EXPECT_EQ(Text(typeAhead.Type(step.typed, step.atMs)), Text(step.prefix)) << step.atMs;
    }
    TypeAhead typeAhead;
    typeAhead.Type(u"c", 5000);
    // Without the reset, "h" only 100 ms after "c" would give "ch".
    typeAhead.Reset();
    EXPECT_EQ(Text(typeAhead.Type(u"h", 5100)), u"h");  // Backspace
}

// Replacing a row leaves the rows and the selection as removing it and adding the new text
// would, and tells one change that spans the old and the new place.
TEST(ListBox, ReplacingARowIsDeleteThenAddToldAsOneChange) {
    struct Recorder : ControlObserver {
        std::vector<ControlChange> changes;
        void OnControlChanged(Control&, const ControlChange& change) override {
            changes.push_back(change);
        }
    };
    struct Case {
        int index;
        const char16_t* text;
        int selected;
    };
    const std::vector<Text> start = {u"b", u"d", u"f", u"h"};
    // The cases move a row down, up and not at all, with the selection on the replaced row, on
    // another row or absent. For {0, "H", 3}, removing "b" leaves d, f, h with the selection at 2;
    // "H" ties with "h" and goes in at 3, so the selection stays at 2 and the change covers rows 0
    // to 3.
    for (const Case c : {Case{0, u"g", 0}, Case{3, u"a", 3}, Case{1, u"e", 2}, Case{2, u"C", 0},
                         Case{1, u"D", 1}, Case{2, u"z", -1}, Case{0, u"H", 3}}) {
        SCOPED_TRACE(testing::Message() << c.index << " " << ToUtf8(c.text));
        ListBox expected(1);
        ListBox box(1);
        for (ListBox* b : {&expected, &box}) {
            b->ReplaceAll(start);
            b->SetCurrentSelection(c.selected);
        }
        expected.DeleteString(c.index);
        const int place = expected.AddString(c.text);
        Recorder recorder;
        // Attached after the fill and the selection, so that the recorder sees only what
        // ReplaceString reports.
        box.SetObserver(&recorder);
        EXPECT_EQ(box.ReplaceString(c.index, c.text), place);
        ASSERT_EQ(box.Count(), expected.Count());
        for (int i = 0; i < box.Count(); ++i)
            EXPECT_EQ(box.GetView(i), expected.GetView(i)) << "row " << i;
        EXPECT_EQ(box.CurrentSelection(), expected.CurrentSelection());
        ASSERT_EQ(recorder.changes.size(), 1u);
        EXPECT_EQ(recorder.changes[0].kind, ControlChange::Kind::rowChanged);
        EXPECT_EQ(recorder.changes[0].first, std::min(c.index, place));
        // The span includes both ends: row 3 replaced by "a" lands at 0, which gives first 0 and
        // count 4. A row that keeps its place gives count 1.
        EXPECT_EQ(recorder.changes[0].count, std::abs(c.index - place) + 1);
        // The recorder is declared after the box and destroyed before it, so the box must let go
        // of the pointer first.
        box.SetObserver(nullptr);
    }
    ListBox box(1);
    box.ReplaceAll(start);
    // Index 4 equals the count, one past the last row. It is refused like -1, and no row is added
    // or removed.
    EXPECT_EQ(box.ReplaceString(4, u"x"), -1);
    EXPECT_EQ(box.ReplaceString(-1, u"x"), -1);
    EXPECT_EQ(box.Count(), 4);
}

TEST(Slider, ClampsToItsRange) {
    Slider slider(1, u"Slider1");
    // Both ends belong to the range: 500 becomes 124 and -3 becomes 0.
    slider.SetRange(0, 124);
    slider.SetPosition(500);
    EXPECT_EQ(slider.position(), 124);
    slider.SetPosition(-3);
    EXPECT_EQ(slider.position(), 0);
}

TEST(TabControl, FirstTabIsSelected) {
    TabControl tabs(1);
    // The first insert selects its tab without a call to do so, and adding a second tab behind it
    // does not change that.
    tabs.InsertTab(0, u"Complora");
    tabs.InsertTab(1, u"Padlore");
    EXPECT_EQ(tabs.CurrentSelection(), 0);
    tabs.SetCurrentSelection(1);
    EXPECT_EQ(tabs.TabText(tabs.CurrentSelection()), u"Padlore");
}

}  // namespace
}  // namespace wordtools
