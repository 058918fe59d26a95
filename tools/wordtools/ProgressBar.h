#pragma once
// A progress bar on standard error for long work, drawn only when standard error is a
// terminal, so that scripts and pipes see nothing of it. The work is counted in steps (read,
// sort, write, ...); the bar is cleared when it ends.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace wordtools {

class ProgressBar {
public:
    // Draws nothing unless enabled and standard error is a terminal.
    ProgressBar(int steps, bool enabled) : steps_(steps), shown_(enabled && ::isatty(2) == 1) {}
    ~ProgressBar() {
        if (shown_ && drawn_)
            std::fprintf(stderr, "\r\033[K");
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Starts the next step, named by what.
    void Step(const std::string& what) {
        if (!shown_)
            return;
        constexpr int kWidth = 24;
        const int filled = steps_ > 0 ? done_ * kWidth / steps_ : 0;
        std::fprintf(stderr, "\r\033[K[%s%s] %s", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, ' ').c_str(), what.c_str());
        std::fflush(stderr);
        drawn_ = true;
        ++done_;
    }

private:
    int steps_;
    int done_ = 0;
    bool shown_;
    bool drawn_ = false;
};

}  // namespace wordtools
