#pragma once
// The one logging facade. Log lines are UTF-8; the game switches logging with its debug flag
// (SetEnabled). Tests read what was logged through a Debug::Capture.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Debug {
public:
    enum class Level { Log, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    /// When disabled nothing is printed or captured. Enabled by default.
    static void SetEnabled(bool enabled);
    static bool enabled();
    /// Held on: logging stays enabled whatever SetEnabled is told afterwards (a log the user
    /// asked for on the command line wins over the game's own debug flag). Off by default.
    static void HoldEnabled(bool hold);
    static bool enabledHeld();
    /// Every level to standard error (true), or plain lines to standard output and warnings
    /// and errors to standard error (false, the default). Runs that print their own results
    /// on standard output keep the game's log apart this way.
    static void SetAllToStderr(bool allToStderr);
    static bool allToStderr();

    /// Records every line logged while it lives (nested captures each record it). With echo
    /// false on the innermost capture the lines are not printed, which keeps test output quiet.
    class Capture {
    public:
        explicit Capture(bool echo = false);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& lines() const { return lines_; }
        /// True when some line of the given level contains `fragment`.
        bool Contains(std::string_view fragment, Level level) const;
        bool ContainsError(std::string_view fragment) const {
            return Contains(fragment, Level::Error);
        }
        int Count(Level level) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Debug;
        std::vector<Line> lines_;
        bool echo_;
        Capture* outer_;
    };

private:
    static void Write(Level level, std::string_view text);
};

} // namespace engine
