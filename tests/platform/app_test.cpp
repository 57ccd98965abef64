/*
 * Drives the app object, the settings loader and the desktop URL opener through their public calls
 * and checks results, recorded URLs and log lines. Most App tests pass in a lambda as the opener,
 * so a URL ends up in a vector instead of a browser; the two spawn tests put a shell script named
 * xdg-open first on PATH and read back what it wrote. Settings tests write small JSON files and
 * compare the loaded fields and the captured log. Environment variables and the log are
 * process-wide, so guards and captures are created before the calls they cover.
 */
#include "platform/app/app.hpp"
#include "platform/desktop/open_url.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/log/log.hpp"

namespace fs = std::filesystem;
using rw::App;
using rw::Settings;

namespace {

// Sets environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    // Records the present values before the test changes anything, so the guard must be built
    // before the first set() or setenv. Only the names listed here are restored.
    explicit EnvGuard(std::vector<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Runs on every exit from the test body, including the early return of a failed ASSERT, so a
    // changed PATH or LANG does not leak into later tests.
    ~EnvGuard() {
        for (auto& [n, v] : saved_) {
            if (v) ::setenv(n.c_str(), v->c_str(), 1);
            else ::unsetenv(n.c_str());
        }
    }
    // Null removes the variable, while "" leaves it set but empty. The locale rows need both
    // states. Nothing is saved here; a guard that lists the name must already exist.
    static void set(const char* n, const char* v) {
        if (v) ::setenv(n, v, 1);
        else ::unsetenv(n);
    }

private:
    // nullopt means the variable was unset at construction, which is kept apart from an empty
    // value so that the destructor can restore either state.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The process id keeps test runs going on at the same time apart, and remove_all clears leftovers
// if an id comes round again. Callers delete the directory as their last step, so a failed ASSERT
// leaves it behind.
fs::path scratch_dir(const std::string& what) {
    fs::path d = fs::path(::testing::TempDir()) / ("rw_app_" + what + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The temporary stream closes at the end of the statement, so the text is on file before the
// caller's next line reads or runs it. Existing content is replaced.
void spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A missing file and an empty one both give "", so callers assert that the file exists before they
// compare its content.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Shared by the callback test and the real spawn test. Spaces, quotes, substitutions and line
// breaks would be split or expanded if a shell ever parsed them. There is no NUL byte, since an
// argv string ends at one.
const std::vector<std::string> kAwkwardUrls = {
    "market://details?id=com.roadwise.game",
    "https://example.invalid/a b c",
    "x://q;rm -rf /tmp/nothing;echo",
    "x://\"quoted\" 'single' `tick` $(sub) $HOME | & > <",
    "x://new\nline\ttab",
};

}  // namespace

TEST(AppLanguage, LocaleNamesBecomeBcp47Tags) {
    // The encoding after "." and the modifier after "@" are dropped: "de_DE.ISO-8859-1@euro" gives
    // "de-DE". For Chinese the region picks the script, so "zh_SG" gives "zh-Hans" and "zh_HK"
    // gives "zh-Hant", but a bare "zh" stays. A malformed region costs only the region ("en_Q1"
    // gives "en"); an unusable language gives "und".
    const std::vector<std::pair<const char*, const char*>> table = {
        {"pt_BR.UTF-8", "pt-BR"}, {"en_US.UTF-8", "en-US"},   {"es_ES@euro", "es-ES"}, {"de_DE.ISO-8859-1@euro", "de-DE"},
        {"fr", "fr"},             {"nl_NL", "nl-NL"},         {"ar_EG.UTF-8", "ar-EG"}, {"es_419", "es-419"},
        {"zh_CN.UTF-8", "zh-Hans"}, {"zh_SG", "zh-Hans"},     {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh_MO", "zh-Hant"},     {"zh", "zh"},               {"C", "und"},             {"POSIX", "und"},
        {"C.UTF-8", "und"},       {"", "und"},                {"x", "und"},             {"../../etc", "und"},
        {"EN_gb", "en-GB"},       {"en_Q1", "en"},
    };
    for (const auto& [locale, tag] : table) EXPECT_EQ(rw::language_tag_from_locale(locale), tag) << locale;
}

TEST(AppLanguage, EnvironmentOrderIsLanguageThenLcAllThenLcMessagesThenLang) {
    EnvGuard guard({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
    // Null stands for unset and "" for set but empty. The language field comes last with a null
    // default, so rows with four values leave LANGUAGE unset.
    struct Row {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* tag;
        const char* language = nullptr;
    };
    // An empty LC_ALL is passed over, so the second row takes "ja-JP" from LC_MESSAGES. LANGUAGE
    // counts only when the other variables name a real locale: with LANG "en_US.UTF-8" the list
    // ":x:fr:en" skips the empty entry and "x" and gives "fr", while with nothing else set "pt_BR"
    // still gives "und".
    const std::vector<Row> rows = {
        {"ru_RU.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", "ru-RU"},
        {"", "ja_JP.UTF-8", "ko_KR.UTF-8", "ja-JP"},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko-KR"},
        {nullptr, nullptr, "zh_TW.UTF-8", "zh-Hant"},
        {nullptr, nullptr, nullptr, "und"},
        {"C", nullptr, "pt_BR.UTF-8", "und"},  // LC_ALL=C wins, as for every program
        {nullptr, nullptr, "en_US.UTF-8", "pt-BR", "pt_BR:pt:en"},
        {nullptr, nullptr, "en_US.UTF-8", "fr", ":x:fr:en"},  // the first usable entry
        {nullptr, nullptr, "en_US.UTF-8", "en-US", ""},
        {"C", nullptr, nullptr, "und", "pt_BR"},  // under C, LANGUAGE is not read
        {nullptr, nullptr, nullptr, "und", "pt_BR"},
    };
    // All four variables are written for each row, nulls included, so no value from the row before
    // can decide the result.
    for (const auto& r : rows) {
        EnvGuard::set("LANGUAGE", r.language);
        EnvGuard::set("LC_ALL", r.lc_all);
        EnvGuard::set("LC_MESSAGES", r.lc_messages);
        EnvGuard::set("LANG", r.lang);
        EXPECT_EQ(rw::system_language_from_env(), r.tag) << (r.lang ? r.lang : "-");
        // A new App is built after the variables are set, and it must agree with the free
        // function.
        EXPECT_EQ(App([](const std::string&) { return true; }).system_language(), r.tag);
    }
    App app([](const std::string&) { return true; });
    // The last row left only LANGUAGE=pt_BR, which yields "und", so "es" can come only from the
    // explicit setting.
    app.set_system_language("es");
    EXPECT_EQ(app.system_language(), "es");
}

TEST(AppUrl, OpenerGetsTheWholeUrlAsOneArgument) {
    // Declared before the app because the lambda holds a reference to it.
    std::vector<std::string> opened;
    App app([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_EQ(app.url(), "");
    for (const auto& url : kAwkwardUrls) {
        // Emptied for each URL, so the comparison below also proves that the opener ran exactly
        // once.
        opened.clear();
        EXPECT_TRUE(app.open_url(url));
        EXPECT_EQ(opened, std::vector<std::string>{url});
        EXPECT_EQ(app.url(), url);
        EXPECT_EQ(rw::xdg_open_argv(url), (std::vector<std::string>{"xdg-open", url}));
    }
    app.set_url_opener(nullptr);
    // With no opener the call reports failure, yet url() still takes the new address. That differs
    // from a store page that fails its check, which leaves url() as it was.
    EXPECT_FALSE(app.open_url("x://y"));
    EXPECT_EQ(app.url(), "x://y");

}

// "Rate us": the store page on a phone, the project's web page on a desktop;
// a setting that fails its check opens nothing.
TEST(AppUrl, RateUsOpensTheStoreOnAPhoneAndTheWebPageOnADesktop) {
    using rw::Platform;
    // A default-constructed Settings already holds usable addresses, so the store link works
    // without any settings file.
    Settings s;
    EXPECT_EQ(rw::store_url(s, Platform::Phone), "market://details?id=com.roadwise.game");
    EXPECT_EQ(rw::store_url(s, Platform::Desktop), "https://roadwise.org/");
    s.application_id = "org.example.kids";
    s.web_address = "https://kids.example.org/games/roadwise?from=game";
    EXPECT_EQ(rw::store_url(s, Platform::Phone), "market://details?id=org.example.kids");
    EXPECT_EQ(rw::store_url(s, Platform::Desktop), "https://kids.example.org/games/roadwise?from=game");

    for (const char* phone : {"Android", "iOS"}) EXPECT_EQ(rw::platform_from_system_name(phone), Platform::Phone);
    for (const char* desktop : {"Linux", "Windows", "Mac OS X", "FreeBSD", "Unknown", ""})
        EXPECT_EQ(rw::platform_from_system_name(desktop), Platform::Desktop) << desktop;

    std::vector<std::string> opened;
    App app([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_EQ(app.platform(), Platform::Desktop);
    EXPECT_TRUE(app.open_store_page(s));
    app.set_platform(Platform::Phone);
    EXPECT_TRUE(app.open_store_page(s));
    // The order shows that the platform is looked up at each call: the web page came first, then
    // the market link after set_platform.
    EXPECT_EQ(opened, (std::vector<std::string>{s.web_address, "market://details?id=org.example.kids"}));

    // Set behind the loader's back: still refused at the opener's door.
    rw::LogCapture log;
    opened.clear();
    // The fields are public and can change after loading, so open_store_page has to check them
    // again. Each refusal returns false, skips the opener and logs one line with the rejected
    // value, the phone's application id first and then the desktop's web address.
    s.application_id = "org.x;reboot";
    s.web_address = "file:///etc/passwd";
    EXPECT_FALSE(app.open_store_page(s));
    app.set_platform(Platform::Desktop);
    EXPECT_FALSE(app.open_store_page(s));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(app.url(), "market://details?id=org.example.kids") << "a refused address is not recorded as opened";
    // Fatal on purpose: the next two lines index the log and would read past its end if a line
    // were missing.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("org.x;reboot"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("file:///etc/passwd"), std::string::npos);
}

TEST(AppSettings, WebAddressMustBeAPlainHttpsAddress) {
    // Ports run from 1 to 65535, so 8443 passes while 0, 65536 and a bare ":" fail. The host needs
    // a dotted name, without user info or a numeric address. Non-ASCII text must be
    // percent-encoded: "%C3%A9" passes, the raw bytes do not. The NUL row gives its length, 21 + 1
    // + 1 = 23, because a plain literal would stop at the NUL. The last row is 2021 characters
    // long and fails on length.
    const std::vector<std::pair<std::string, bool>> table = {
        {"https://roadwise.org/", true},
        {"https://roadwise.org", true},
        {"HTTPS://Roadwise.Org/Help", true},
        {"https://www.kids-games.example.org:8443/a/b_c~d.html?x=1&y=%C3%A9#top", true},
        {"https://roadwise.org/(parents)/'rate'", true},
        {"http://roadwise.org/", false},
        {"market://details?id=com.roadwise.game", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://localhost/", false},
        {"https://192.168.0.1/", false},
        {"https://[::1]/", false},
        {"https://user:pw@roadwise.org/", false},
        {"https://roadwise.org@evil.example/", false},
        {"https://-roadwise.org/", false},
        {"https://roadwise-.org/", false},
        {"https://roadwise..org/", false},
        {"https://roadwise.org:0/", false},
        {"https://roadwise.org:65536/", false},
        {"https://roadwise.org:/", false},
        {"https://roadwise.org/a b", false},
        {"https://roadwise.org/\"x\"", false},
        {"https://roadwise.org/<script>", false},
        {"https://roadwise.org/a\\b", false},
        {"https://roadwise.org/$(reboot)`id`", false},
        {"https://roadwise.org/\nnext", false},
        {"https://roadwise.org/caf\xc3\xa9", false},
        {"https://roadwise.org/%", false},
        {"https://roadwise.org/%4", false},
        {"https://roadwise.org/%zz", false},
        {std::string("https://roadwise.org/\0x", 23), false},
        {" https://roadwise.org/", false},
        {"-https://roadwise.org/", false},
        {"https://roadwise.org/" + std::string(2000, 'a'), false},
    };
    for (const auto& [url, ok] : table) EXPECT_EQ(rw::is_https_url(url), ok) << url;
}

// The real spawn, with a stand-in xdg-open first on PATH that records the
// arguments it receives.
TEST(AppUrl, DesktopOpenerPassesOneArgvEntryWithoutAShell) {
    const fs::path dir = scratch_dir("xdg");
    const fs::path out = dir / "args.txt";
    // The script writes the argument count and the first argument to a ".part" file and then
    // renames it. The poll therefore sees either no record or a finished one, never half a URL.
    spit(dir / "xdg-open", "#!/bin/sh\n{ echo \"$#\"; printf '%s' \"$1\"; } > \"" + out.string() + ".part\"\nmv \"" +
                               out.string() + ".part\" \"" + out.string() + "\"\n");
    // Without the execute bit the script could not be started.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    EnvGuard guard({"PATH"});
    // Copied before PATH is overwritten. The old value stays behind the scratch directory so that
    // the script can still find mv.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);

    for (const auto& url : kAwkwardUrls) {
        SCOPED_TRACE(url);
        // A record left by the previous URL would end the poll at once and be compared with the
        // wrong text.
        fs::remove(out);
        ASSERT_TRUE(rw::open_url_desktop(url));
        // It does not wait for the opener; poll for the record.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop gives up after 500 waits of 10 ms, about 5 seconds, so a script that never ran
        // fails here.
        ASSERT_TRUE(fs::exists(out));
        // The leading 1 is the argument count; a URL split at its spaces would give a higher one.
        // printf adds no newline, so URLs that contain line breaks compare exactly.
        EXPECT_EQ(slurp(out), "1\n" + url);
    }

    rw::LogCapture log;
    fs::remove(out);
    // "--help" would reach xdg-open as an option and "" as no address at all, so both are refused
    // before anything starts, with one log line each.
    EXPECT_FALSE(rw::open_url_desktop("--help"));
    EXPECT_FALSE(rw::open_url_desktop(""));
    EXPECT_EQ(log.lines().size(), 2u);
    // The opener runs on its own, so a script started by mistake needs a moment to write its
    // record before the absence check means anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));

    ::setenv("PATH", (dir / "empty").c_str(), 1);  // no xdg-open anywhere
    // A failed start must be known before the call returns: the result is false and the reason is
    // already in the log.
    EXPECT_FALSE(rw::open_url_desktop("x://y"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines().back().find("cannot start xdg-open"), std::string::npos);
    fs::remove_all(dir);
}

// Files the game holds open (a log file, a font, a pipe), close-on-exec or
// not, never reach the opener.
TEST(AppUrl, OpenerInheritsOnlyTheStandardStreams) {
    const fs::path dir = scratch_dir("xdg_fds");
    const fs::path out = dir / "fds.txt";
    // The script looks up its own descriptors in /proc and prints the numbers that are open. The
    // redirection creates the file even when nothing is printed, so an empty record means that
    // none of the three was inherited.
    spit(dir / "xdg-open", "#!/bin/sh\nfor fd in 57 58 59; do [ -e /proc/$$/fd/$fd ] && echo \"$fd\"; done > \"" +
                               out.string() + ".part\"\nmv \"" + out.string() + ".part\" \"" + out.string() + "\"\n");
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    EnvGuard guard({"PATH"});
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const int log_fd = ::open((dir / "log.txt").c_str(), O_WRONLY | O_CREAT, 0600);  // no O_CLOEXEC
    ASSERT_GE(log_fd, 0);
    // dup2 places the files at the fixed numbers the script looks for. The copies have
    // close-on-exec off, whatever the source had, so they would survive into the script unless the
    // opener closes them.
    ASSERT_EQ(::dup2(log_fd, 57), 57);
    ASSERT_EQ(::dup2(pipe_fds[0], 58), 58);
    ASSERT_EQ(::dup2(pipe_fds[1], 59), 59);

    ASSERT_TRUE(rw::open_url_desktop("https://example.org/"));
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(slurp(out), "");
    // Both the originals and the copies are open in the test process, so all six need closing.
    for (int fd : {57, 58, 59, log_fd, pipe_fds[0], pipe_fds[1]}) ::close(fd);
    fs::remove_all(dir);
}

TEST(AppRandom, SeededSequencesRepeatAndBoundsAreInclusive) {
    App a([](const std::string&) { return true; }), b([](const std::string&) { return true; });
    a.seed(1234);
    b.seed(1234);
    std::vector<int> sa, sb;
    // Draws from the two apps alternate. The sequences could not match if both drew from one
    // shared generator, so this also shows that each App keeps its own state.
    for (int i = 0; i < 200; ++i) {
        sa.push_back(a.random_int(-50, 50));
        sb.push_back(b.random_int(-50, 50));
    }
    EXPECT_EQ(sa, sb);
    // Seeding again restarts the sequence from its first value, even after 200 draws.
    a.seed(1234);
    EXPECT_EQ(a.random_int(-50, 50), sa[0]);

    std::set<int> seen;
    // With 2000 draws over four values, missing one by chance is practically impossible, so a gap
    // in the set points to a wrong bound.
    for (int i = 0; i < 2000; ++i) {
        int v = a.random_int(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.random_int(7, 7), 7);
    for (int i = 0; i < 100; ++i) {
        // Bounds given high to low are accepted and mean the same range, here 1 to 3.
        int v = a.random_int(3, 1);  // swapped bounds
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    }
    for (int i = 0; i < 100; ++i) {
        // At the limits of int, arithmetic such as hi + 1 or hi - lo overflows: the full range
        // holds 2^32 values, more than an int can count.
        int lo = a.random_int(INT_MIN, INT_MIN + 1);
        EXPECT_TRUE(lo == INT_MIN || lo == INT_MIN + 1);
        EXPECT_GE(a.random_int(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        (void)a.random_int(INT_MIN, INT_MAX);
    }
}

TEST(AppFlags, FrameRateSleepAndQuit) {
    App app([](const std::string&) { return true; });
    EXPECT_EQ(app.target_frame_rate(), App::kFrameRateUnset);
    EXPECT_FALSE(app.screen_never_sleeps());
    EXPECT_FALSE(app.quit_requested());
    app.set_target_frame_rate(60);
    app.set_sleep_timeout_never();
    // quit() only raises a flag that the caller reads later; the process keeps running, as the
    // checks below need.
    app.quit();
    EXPECT_EQ(app.target_frame_rate(), 60);
    EXPECT_TRUE(app.screen_never_sleeps());
    EXPECT_TRUE(app.quit_requested());
}

TEST(AppSettings, ApplicationIdMustBeAnAndroidPackageName) {
    // An id has at least two parts joined by single dots. Each part starts with an ASCII letter
    // and goes on with letters, digits or underscores, so "org.kids_2.app9" passes while "com.1x"
    // and "_com.x" fail.
    const std::vector<std::pair<const char*, bool>> table = {
        {"com.roadwise.game", true}, {"a.b", true},        {"org.kids_2.app9", true}, {"A.Z", true},
        {"roadwise", false},         {"", false},          {".com.x", false},         {"com.x.", false},
        {"com..x", false},           {"com.1x", false},    {"_com.x", false},         {"com.x-y", false},
        {"com.x y", false},          {"com.x;rm", false},  {"com.jogo.é", false},
    };
    for (const auto& [id, ok] : table) EXPECT_EQ(rw::is_valid_application_id(id), ok) << id;
}

TEST(AppSettings, FileOverridesDefaultsAndBadValuesFallBack) {
    const fs::path dir = scratch_dir("settings");
    const fs::path file = dir / "settings.json";

    rw::LogCapture log;
    // A missing file is a normal state: the defaults apply and nothing is logged.
    Settings d = Settings::load(dir / "missing.json");
    EXPECT_EQ(d.application_id, "com.roadwise.game");
    EXPECT_EQ(d.web_address, "https://roadwise.org/");
    EXPECT_EQ(d.interstitial_unit_id, "ca-app-pub-0000000000000000/0000000000");
    EXPECT_TRUE(log.lines().empty());

    spit(file, R"({"application_id": "org.example.kids", "web_address": "https://kids.example.org/rw",
                   "interstitial_unit_id": "unit/1"})");
    Settings s = Settings::load(file);
    EXPECT_EQ(s.application_id, "org.example.kids");
    EXPECT_EQ(s.web_address, "https://kids.example.org/rw");
    EXPECT_EQ(s.interstitial_unit_id, "unit/1");
    EXPECT_TRUE(log.lines().empty());

    struct Case {
        const char* name;
        std::string text;
        const char* app_id;
        const char* unit_id;
        const char* problem;
    };
    const char* kApp = Settings::kDefaultApplicationId;
    const char* kUnit = Settings::kDefaultInterstitialUnitId;
    // A bad value costs only its own key: the invalid id falls back while "u/2" is kept. A file
    // that cannot be parsed loses everything, so the valid "org.x.y" beside 1e400 is dropped too.
    // The last case nests 100000 arrays and must be turned down for its depth.
    const std::vector<Case> cases = {
        {"malformed", R"({"application_id": "org.x.y",)", kApp, kUnit, "not valid JSON"},
        {"empty", "", kApp, kUnit, "not valid JSON"},
        {"array", R"(["org.x.y"])", kApp, kUnit, "not a JSON object"},
        {"invalid id", R"({"application_id": "roadwise; rm -rf", "interstitial_unit_id": "u/2"})", kApp, "u/2",
         "not a valid Android package name"},
        {"id not a string", R"({"application_id": 7})", kApp, kUnit, "\"application_id\" is not a string"},
        {"empty unit", R"({"application_id": "org.x.y", "interstitial_unit_id": ""})", "org.x.y", kUnit,
         "\"interstitial_unit_id\" is empty"},
        {"unknown key", R"({"aplication_id": "org.x.y"})", kApp, kUnit, "unknown key \"aplication_id\""},
        {"number beyond a double", R"({"application_id": "org.x.y", "x": 1e400})", kApp, kUnit, "not valid JSON"},
        {"nested deep", std::string(100000, '[') + std::string(100000, ']'), kApp, kUnit, "levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        spit(file, c.text);
        Settings got = Settings::load(file);
        EXPECT_EQ(got.application_id, c.app_id);
        EXPECT_EQ(got.interstitial_unit_id, c.unit_id);
        // One problem gives exactly one line, which has to name both the file and the cause.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
    }

    log.clear();
    // A directory exists but cannot be read as settings, so unlike a missing file it is logged.
    Settings from_dir = Settings::load(dir);
    EXPECT_EQ(from_dir.application_id, kApp);
    EXPECT_EQ(log.lines().size(), 1u);
    fs::remove_all(dir);
}

// The parent's file (/etc/roadwise/settings.json when installed) replaces
// the shipped settings key by key; what it leaves out or gets wrong keeps
// the shipped value, and a FIFO in its place is refused without blocking.
TEST(AppSettings, LocalFileOverridesTheShippedOneKeyByKey) {
    const fs::path dir = scratch_dir("settings_local");
    const fs::path shipped = dir / "shipped.json", local = dir / "local.json";
    spit(shipped, R"({"application_id": "org.shipped.app", "web_address": "https://shipped.example.org/"})");
    // A "comment" key is accepted silently, where other unknown keys are logged. In the second
    // case the http address is refused and the shipped one stays, while the application id beside
    // it is taken, at the cost of one log line.
    const std::vector<std::tuple<std::string, std::string, std::string, std::size_t>> cases = {
        // local file, application id, web address, log lines
        {R"({"comment": "a parent's note", "web_address": "https://school.example.org/"})", "org.shipped.app",
         "https://school.example.org/", 0},
        {R"({"web_address": "http://plain.example.org/", "application_id": "org.local.app"})", "org.local.app",
         "https://shipped.example.org/", 1},
        {R"({"web_address": )", "org.shipped.app", "https://shipped.example.org/", 1},
        {"", "org.shipped.app", "https://shipped.example.org/", 1},
    };
    rw::LogCapture log;
    for (const auto& [text, app_id, web, lines] : cases) {
        SCOPED_TRACE(text);
        log.clear();
        spit(local, text);
        Settings got = Settings::load(shipped, local);
        EXPECT_EQ(got.application_id, app_id);
        EXPECT_EQ(got.web_address, web);
        // Neither file sets this key, so the built-in default shows through both layers.
        EXPECT_EQ(got.interstitial_unit_id, Settings::kDefaultInterstitialUnitId);
        EXPECT_EQ(log.lines().size(), lines);
    }
    // Frees the path, since mkfifo below fails if something is already there.
    fs::remove(local);
    log.clear();
    EXPECT_EQ(Settings::load(shipped, local).web_address, "https://shipped.example.org/");
    EXPECT_EQ(Settings::load(shipped, {}).web_address, "https://shipped.example.org/");
    ASSERT_EQ(::mkfifo(local.c_str(), 0600), 0);
    EXPECT_EQ(Settings::load(shipped, local).web_address, "https://shipped.example.org/");
    // The log was last cleared before all three loads, so the single line also proves that an
    // absent local file and an empty path are silent.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
    fs::remove_all(dir);
}

// A web address the opener must not get falls back to the project page, and
// the other settings in the file still count.
TEST(AppSettings, BadWebAddressFallsBackToTheProjectPage) {
    const fs::path dir = scratch_dir("settings_web");
    const fs::path file = dir / "settings.json";
    // The second address starts well but carries extra words after a space, so the whole value has
    // to be checked and not just its beginning.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"web_address": "http://roadwise.org/", "application_id": "org.x.y"})",
         "\"web_address\" \"http://roadwise.org/\" is not a plain https address"},
        {R"({"web_address": "https://roadwise.org/ --new-window file:///", "application_id": "org.x.y"})",
         "is not a plain https address"},
        {R"({"web_address": ["https://roadwise.org/"], "application_id": "org.x.y"})",
         "\"web_address\" is not a string"},
    };
    rw::LogCapture log;
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        log.clear();
        spit(file, text);
        Settings got = Settings::load(file);
        EXPECT_EQ(got.web_address, Settings::kDefaultWebAddress);
        // The application id comes after the bad address in each file, so loading must go on past
        // the refused key.
        EXPECT_EQ(got.application_id, "org.x.y");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(problem), std::string::npos) << log.lines()[0];
    }
    fs::remove_all(dir);
}
