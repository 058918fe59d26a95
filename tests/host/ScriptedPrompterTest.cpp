/*
 * Checks the prompter that plays the user in tests. It records each box, file dialog and menu it
 * is asked to show, and answers from queues filled beforehand, or with a refusal when nothing is
 * queued. Tests therefore queue first, run the code, then read the record.
 */
#include "host/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace wordtools {
namespace {

// With nothing queued, a question gets no, a file dialog is cancelled and a menu returns 0, so an
// unplanned prompt cannot confirm anything.
TEST(ScriptedPrompter, UnexpectedBoxesGetTheHarmlessAnswer) {
    ScriptedPrompter prompter;
    EXPECT_EQ(prompter.ShowMessage({u"Complora", u"Save?", MessageStyle::yesNoQuestion}),
              Answer::no);
    EXPECT_EQ(prompter.ShowMessage({u"Complora", u"Done", MessageStyle::okInformation}),
              Answer::ok);
    EXPECT_EQ(prompter.ShowFileDialog({}), std::nullopt);
    EXPECT_EQ(prompter.TrackPopupMenu({{u"Delete", 40001}}, {10, 20}), 0);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<Text>{u"Save?", u"Done"}));
    EXPECT_EQ(prompter.fileDialogs().size(), 1u);
    ASSERT_EQ(prompter.menus().size(), 1u);
    EXPECT_EQ(prompter.menuPoints()[0].y, 20);
}

TEST(ScriptedPrompter, QueuedAnswersComeInOrder) {
    ScriptedPrompter prompter;
    prompter.QueueAnswer(Answer::yes);
    prompter.QueueAnswer(Answer::no);
    prompter.QueueFileChoice(u"/tmp/a.cpx");
    // An empty choice is a queued cancel. It takes its turn like a path.
    prompter.QueueFileChoice(std::nullopt);
    prompter.QueueMenuChoice(40001);
    EXPECT_FALSE(prompter.AllAnswersUsed());
    EXPECT_EQ(prompter.ShowMessage({u"", u"1", MessageStyle::yesNoQuestion}), Answer::yes);
    EXPECT_EQ(prompter.ShowMessage({u"", u"2", MessageStyle::yesNoQuestion}), Answer::no);
    EXPECT_EQ(prompter.ShowFileDialog({}), u"/tmp/a.cpx");
    EXPECT_EQ(prompter.ShowFileDialog({}), std::nullopt);
    EXPECT_EQ(prompter.TrackPopupMenu({}, {}), 40001);
    EXPECT_TRUE(prompter.AllAnswersUsed());
    // Empties the record of what was shown.
    prompter.ClearRecord();
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_TRUE(prompter.fileDialogs().empty());
    EXPECT_TRUE(prompter.menus().empty());
}

TEST(ScriptedPrompter, AQueuedCheckRunsWhileItsBoxIsShown) {
    ScriptedPrompter prompter;
    std::vector<Text> seen;
    prompter.QueueAnswer(Answer::ok);
    prompter.QueueAnswer(Answer::yes, [&](const MessageRequest& shown) {
        seen.push_back(shown.text);
        // Adds the number of recorded boxes as a digit, '2' here, because the second box is
        // recorded before its check runs.
        seen.push_back(Text(1, static_cast<char16_t>(u'0' + prompter.messages().size())));
    });
    prompter.ShowMessage({u"", u"first", MessageStyle::ok});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(prompter.ShowMessage({u"", u"second", MessageStyle::yesNoQuestion}), Answer::yes);
    // It ran for its own box, which was already in the record.
    EXPECT_EQ(seen, (std::vector<Text>{u"second", u"2"}));
}

TEST(ScriptedPrompter, WaitCursorNests) {
    ScriptedPrompter prompter;
    {
        WaitCursor outer(prompter);
        WaitCursor inner(prompter);
        EXPECT_EQ(prompter.waitCursorDepth(), 2);
    }
    EXPECT_EQ(prompter.waitCursorDepth(), 0);
    // The depth falls back as the cursors go out of scope, while this total keeps counting both.
    EXPECT_EQ(prompter.waitCursorShows(), 2);
}

}  // namespace
}  // namespace wordtools
