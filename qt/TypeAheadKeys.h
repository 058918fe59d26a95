#pragma once
// The find-by-typing keys of a list widget: printable keys typed within a second of each other
// make a prefix that the owner's finder turns into a row (the core list's FindPrefix, a binary
// search on sorted rows); Backspace starts over. The widget then moves to the row as a cursor
// key would.

#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>
#include <optional>

#include "core/controls/TypeAhead.h"

namespace wordtools {

class TypeAheadKeys {
public:
    // The first row that begins with the prefix, letter case ignored; -1 when none.
    using Finder = std::function<int(TextView prefix)>;

    TypeAheadKeys() { clock_.start(); }
    void SetFinder(Finder finder) { finder_ = std::move(finder); }

    // Nothing when the key is not one of find by typing (or there is no finder); else the row
    // to move to, -1 when none begins with what was typed.
    std::optional<int> Key(const QKeyEvent& event) {
        if (!finder_)
            return std::nullopt;
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return std::nullopt;
        if (event.key() == Qt::Key_Backspace) {
            typeAhead_.Reset();
            return -1;
        }
        const QString text = event.text();
        if (text.isEmpty())
            return std::nullopt;
        for (const QChar c : text) {
            if (!c.isPrint())
                return std::nullopt;
        }
        const TextView prefix =
            typeAhead_.Type(TextView(reinterpret_cast<const char16_t*>(text.utf16()),
                                     static_cast<std::size_t>(text.size())),
                            clock_.elapsed());
        return finder_(prefix);
    }

private:
    TypeAhead typeAhead_;
    Finder finder_;
    QElapsedTimer clock_;
};

}  // namespace wordtools
