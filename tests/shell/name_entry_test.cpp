// The console name entry: the editing codes, the limits, terminal keys, the
// letters of a UTF-8 terminal, and the locales that read them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "shell/name_entry.h"
#include "state/state.h"

namespace {

using shell_test::ConsoleScript;

const std::string esc = "\x1b";
std::string zero(char code) { return std::string(1, '\0') + code; }

struct Case {
    const char* what;
    std::string input;
    std::string name;      // sir as left, '!' included, in Windows-1250
    std::size_t unread = 0;
    std::string character_set = "ANSI_X3.4-1968";  // the locale's
};

// Shown as its description where the test's name gives the parameter.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// The same case typed in a terminal whose locale is `set`.
Case in_locale(const char* set, Case c) {
    c.character_set = set;
    return c;
}
Case utf8(Case c) { return in_locale("UTF-8", std::move(c)); }

std::string repeat(const std::string& text, int times) {
    std::string all;
    for (int k = 0; k < times; ++k) all += text;
    return all;
}

class NameEntry : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { reset_game_state(); }
};

TEST_P(NameEntry, LeavesTheEditedNameWithItsMark) {
    const Case& c = GetParam();
    ConsoleScript console_script(c.input);
    console_script.character_set = c.character_set;
    citire_nume();

    std::string expected(sizeof player.sir, '\0');
    expected.replace(0, c.name.size(), c.name);
    EXPECT_EQ(std::string(player.sir, sizeof player.sir), expected) << "bytes behind the name must be 0";
    EXPECT_EQ(console_script.unread(), c.unread) << "the entry reads up to its line feed only";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, NameEntry,
    ::testing::Values(
        Case{"empty line", "\n", "!"},
        Case{"plain name", "Ana\n", "Ana!"},
        Case{"left then backspace", "Ana" + zero(75) + "\b\n", "Aa!"},
        Case{"typing appends at the end", "Ana" + zero(75) + zero(75) + "x" + "\b\n", "Aax!"},
        Case{"delete after the position", "Ana" + zero(75) + zero(75) + "\x7f\n", "Aa!"},
        Case{"left stops at 0, right at the end",
             "ab" + zero(75) + zero(75) + zero(75) + "\b" + zero(77) + zero(77) + zero(77) + "\x7f\n",
             "ab!"},
        Case{"two backspaces", "abc\b\b\n", "a!"},
        Case{"up clears the name", "Ana" + zero(72) + "Bo\n", "Bo!"},
        Case{"down does nothing and is not typed", "Ana" + zero(80) + "\n", "Ana!"},
        Case{"0 then line feed ends", "Ana" + zero(10) + "xyz\n", "Ana!", 4},
        Case{"0 then backspace removes nothing", "Ana" + zero(8) + "\n", "Ana!"},
        Case{"bytes 128-255 and controls dropped", "A\x80n\xFF\t\ra\x01\n", "Ana!"},
        Case{"stray UTF-8 bytes dropped as well", "A\xE2n\xC3" "a\xFF\n", "Ana!"},
        Case{"80 characters at most", std::string(85, 'x') + "\b\n", std::string(79, 'x') + "!"},
        Case{"end of input without a line feed", "Bob", "Bob!"},
        Case{"end of input at once", "", "!"},
        Case{"end of input after a 0", "Bo" + std::string(1, '\0'), "Bo!"},
        Case{"terminal left and backspace", "Ana" + esc + "[D\b\n", "Aa!"},
        Case{"keypad-mode left, right and delete",
             "Ana" + esc + "OD" + esc + "OD" + esc + "OC" + "\x7f\n", "An!"},
        Case{"terminal up clears", "Ana" + esc + "[A" + "Bo\n", "Bo!"},
        Case{"other sequences dropped whole", "A" + esc + "[3~" + esc + "[1;5D" + esc + "OP" + "na\n", "Ana!"},
        Case{"a broken sequence gives its line feed back", "Bo" + esc + "[\n" + "zz", "Bo!", 2},
        Case{"a 0 does not reach into the arrow after it", "Ana" + zero(27) + "[D" + "\b\n", "Aa!"},
        Case{"a lone ESC takes nothing with it", esc + "Ana" + esc + esc + "[D\b\n", "Aa!"},
        // A UTF-8 terminal: its letters in the game's code page, one byte each.
        utf8(Case{"Romanian letters with cedilla", "\xC5\x9E" "tefan \xC5\xA2\xC4\x83ranu\n",
                  "\xAAtefan \xDE\xE3ranu!"}),
        utf8(Case{"Romanian letters with comma below", "\xC8\x98" "tefan \xC8\x9A\xC4\x83ranu\n",
                  "\xAAtefan \xDE\xE3ranu!"}),
        utf8(Case{"the other Romanian letters", "\xC8\x99\xC8\x9B\xC3\xAE\xC3\xA2\xC3\x8E\xC3\x82\xC4\x82\n",
                  "\xBA\xFE\xEE\xE2\xCE\xC2\xC3!"}),
        utf8(Case{"other letters of the code page", "\xC3\xA9\xC3\xB6\xC5\x82\xC4\x8D\xE2\x82\xAC\n",
                  "\xE9\xF6\xB3\xE8\x80!"}),
        utf8(Case{"characters outside the code page", "a\xCE\xA9" "b\xE4\xB8\xAD" "c\xF0\x9F\x98\x80\xEF\xBF\xBD\n",
                  "a?b?c?" "?!"}),
        // What is no whole character is dropped, as in other locales, so
        // the letters around it join up.
        utf8(Case{"stray bytes dropped", "A\xE2n\xC3" "a\xFF\n", "Ana!"}),
        utf8(Case{"broken sequences dropped, no letter lost",
                  "A\xC4n\x80" "a\xED\xA0\x80" "b\xF0\x9F\x98" "c\xE0\x80\xAF" "d\xF4\x90\x80\x80" "e\xC0\xAF\xFE\n",
                  "Anabcde!"}),
        utf8(Case{"backspace removes a whole letter", "An\xC4\x83\b\n", "An!"}),
        utf8(Case{"the cap counts letters", repeat("\xC4\x83", 85) + "\b\n", repeat("\xE3", 79) + "!"}),
        utf8(Case{"a line feed ends an unfinished letter", "Bo\xC4\nzz", "Bo!", 2}),
        utf8(Case{"the input ends in a letter", "Bo\xC4", "Bo!"}),
        utf8(Case{"arrows and editing codes as before", "An\xC4\x83" + esc + "[D" + zero(75) + "\x7f\n", "A\xE3!"}),
        in_locale("ISO-8859-2", Case{"another locale drops bytes 128-255", "A\xC8\x99n\xE3" "a\n", "Ana!"})),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name;
        for (const char ch : std::string(param.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A folder holding one locale of our own, ro_RO in ISO-8859-2, built with
// localedef (from Debian's locales) for LOCPATH to name, and removed when
// the tests end.
class LocaleFolder {
public:
    LocaleFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvenorix-locales-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        made_ = pattern;
        const std::string command =
            "localedef -i ro_RO -f ISO-8859-2 '" + made_ + "/ro_RO.ISO-8859-2' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // 1: built, with warnings.
        if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
            std::filesystem::exists(made_ + "/ro_RO.ISO-8859-2/LC_CTYPE")) {
            path = made_;
        }
    }
    ~LocaleFolder() {
        std::error_code ignored;
        if (!made_.empty()) std::filesystem::remove_all(made_, ignored);
    }
    LocaleFolder(const LocaleFolder&) = delete;
    LocaleFolder& operator=(const LocaleFolder&) = delete;

    std::string path;  // "" when the locale could not be built

private:
    std::string made_;
};

// The name the entry leaves when it runs in a child process with the real
// console: `input` on its standard input, and of the locale variables
// (LC_ALL, LC_CTYPE, LANG, LOCPATH) only those of `env` set.
std::string name_typed_in(const std::vector<std::pair<const char*, std::string>>& env,
                          const std::string& input) {
    // The whole input waits in the pipe, its end included, before the child starts.
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return "no pipe";
    const bool written =
        ::write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    ::close(in[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"}) ::unsetenv(name);
        for (const auto& [name, value] : env) ::setenv(name, value.c_str(), 1);
        ::dup2(in[0], 0);
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        ::close(out[0]);
        reset_game_state();
        citire_nume();
        const bool sent = ::write(out[1], player.sir, std::strlen(player.sir)) >= 0;
        ::_exit(sent ? 0 : 1);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return "no child";
    }
    std::string name;
    char bytes[128];
    for (ssize_t got; (got = ::read(out[0], bytes, sizeof bytes)) > 0;) name.append(bytes, got);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the entry failed";
    return name;
}

TEST(NameEntryLocale, TheCLocaleReadsUtf8AndOnlyAn8BitOneTakesBytesAsTheyCome) {
    static const LocaleFolder folder;
    const std::string& locales = folder.path;
    ASSERT_FALSE(locales.empty()) << "localedef could not build ro_RO.ISO-8859-2 (Debian package locales)";
    // "Ștefan Țăran" as a terminal sends it, whatever the locale.
    const std::string typed = "\xC8\x98tefan \xC8\x9A\xC4\x83ran\n";
    const std::string decoded = "\xAAtefan \xDE\xE3ran!";  // in Windows-1250
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> env;
        std::string name;
    } cases[] = {
        {"no locale variable", {}, decoded},
        {"LANG=C", {{"LANG", "C"}}, decoded},
        {"LC_ALL=POSIX over LANG=C.UTF-8", {{"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}, decoded},
        // setlocale falls back to C, as on a fresh system.
        {"LANG=ro_RO.UTF-8, not installed", {{"LANG", "ro_RO.UTF-8"}, {"LOCPATH", locales}}, decoded},
        {"LANG=C.UTF-8", {{"LANG", "C.UTF-8"}}, decoded},
        // Bytes as they come, and 128-255 stand for no letter the game knows.
        {"LANG=ro_RO.ISO-8859-2", {{"LANG", "ro_RO.ISO-8859-2"}, {"LOCPATH", locales}}, "tefan ran!"},
        {"LC_CTYPE=ro_RO.ISO-8859-2 over LANG=C.UTF-8",
         {{"LC_CTYPE", "ro_RO.ISO-8859-2"}, {"LANG", "C.UTF-8"}, {"LOCPATH", locales}}, "tefan ran!"},
    };
    for (const auto& c : cases) EXPECT_EQ(name_typed_in(c.env, typed), c.name) << c.what;
}

TEST(NameEntryConsole, PromptsFirstAndClearsAfterTheLastByte) {
    reset_game_state();
    ConsoleScript console_script("Al\n");
    citire_nume();
    const std::vector<std::string> expected = {
        "write:Scrieti-va numele si apasati ENTER:\n", "read", "read", "read", "clear"};
    EXPECT_EQ(console_script.log, expected);
}

}  // namespace
