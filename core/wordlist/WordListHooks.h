#pragma once
// What a single-column editor asks of its tool: whether the input method is there, and how its
// device dictionary is read and written. Each tool implements these once; the dialog runs them
// at the points of its flow and makes every message from their results.

#include "core/controls/RowStore.h"
#include "core/shell/DeviceFile.h"

namespace wordtools {

class WordListDialog;

class WordListHooks {
public:
    virtual ~WordListHooks() = default;

    // Run once at start, before the load; false closes the dialog with the not-installed
    // message. Tools without an install check keep the default.
    virtual bool IsInstalled() { return true; }
    // After IsInstalled said false: NotFound when the input method is simply not there; any
    // other failure (its files cannot be looked at) is said, with its reason, in place of the
    // not-installed message.
    virtual Status WhyNotInstalled() { return Status::NotFound("not installed"); }
    // Fills the empty rows (column 0, in file order) from the device dictionary. notFound: the
    // list starts empty, silently; unreadable: the dialog says so and refuses every save of
    // this run.
    virtual LoadResult LoadDeviceFile(RowStore& rows) = 0;
    // The load of the list: as LoadDeviceFile, or, with sorted set, the same rows in the list's
    // order (SortOrderIgnoreCase's), which the list then takes without sorting them again.
    virtual LoadResult LoadDeviceFileForList(RowStore& rows, bool& sorted) {
        sorted = false;
        return LoadDeviceFile(rows);
    }
    // Replaces the device dictionary by the rows' words in row order as a whole, or deletes it
    // when there are none.
    virtual SaveResult SaveDeviceFile(const RowStore& rows) = 0;
    // Run after a save that worked, also when the dialog is closing.
    virtual void AfterSave(WordListDialog&) {}
};

}  // namespace wordtools
