#pragma once
// A progress bar on standard error for long work, drawn only when standard error is a
// terminal that can move its cursor (not TERM=dumb), so that scripts, pipes and plain consoles
// see nothing of it. The work is counted in steps (read, sort, write, ...); Finish draws it at
// 100 %. The bar has its line to itself: every message clears it first (ClearActive), and it
// is cleared when it ends, so no text is ever printed into it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wordtools {

class ProgressBar {
public:
    // Draws nothing unless enabled and standard error is such a terminal.
    ProgressBar(int steps, bool enabled)
        : steps_(steps > 0 ? steps : 1), shown_(enabled && Drawable()) {
        if (shown_)
            active_ = this;
    }
    ~ProgressBar() {
        Clear();
        if (active_ == this)
            active_ = nullptr;
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Starts the next step, named by what.
    void Step(const std::string& what) {
        if (!shown_)
            return;
        Draw(done_ < steps_ ? done_ : steps_, what);
        ++done_;
    }
    // The work is done: the bar at 100 %.
    void Finish(const std::string& what) {
        if (!shown_)
            return;
        done_ = steps_;
        Draw(steps_, what);
    }
    // Takes the bar off its line; the next step draws it again.
    void Clear() {
        if (!drawn_)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
    }
    // Clears the bar being drawn, if any: called before every message.
    static void ClearActive() {
        if (active_ != nullptr)
            active_->Clear();
    }

private:
    static bool Drawable() {
        const char* term = std::getenv("TERM");
        return ::isatty(2) == 1 && term != nullptr && *term != '\0' &&
               std::strcmp(term, "dumb") != 0;
    }
    void Draw(int done, const std::string& what) {
        constexpr int kWidth = 24;
        const int filled = done * kWidth / steps_;
        std::fprintf(stderr, "\r\033[K[%s%s] %3d %% %s", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, ' ').c_str(), done * 100 / steps_, what.c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

    static inline ProgressBar* active_ = nullptr;
    int steps_;
    int done_ = 0;
    bool shown_;
    bool drawn_ = false;
};

}  // namespace wordtools
