// A minimal test harness for the Windows programs (Debian ships no test
// framework for this target): named cases, CHECK that records failures, and
// the closing line "N passed, N failed".
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace check {

struct Case {
    const char* name;
    std::function<void()> body;
};

inline std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}

inline int& FailuresInCase() {
    static int failures = 0;
    return failures;
}

struct Register {
    Register(const char* name, std::function<void()> body) { Cases().push_back({name, std::move(body)}); }
};

inline void Fail(const char* file, int line, const std::string& what) {
    std::printf("  %s:%d: %s\n", file, line, what.c_str());
    ++FailuresInCase();
}

inline int RunAll() {
    int passed = 0;
    int failed = 0;
    for (const Case& c : Cases()) {
        FailuresInCase() = 0;
        c.body();
        std::printf("%s %s\n", FailuresInCase() == 0 ? "PASS" : "FAIL", c.name);
        (FailuresInCase() == 0 ? passed : failed)++;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace check

#define CHECK_CONCAT_(a, b) a##b
#define CHECK_CONCAT(a, b) CHECK_CONCAT_(a, b)
#define TEST_CASE(name)                                                            \
    static void CHECK_CONCAT(test_, name)();                                       \
    static check::Register CHECK_CONCAT(register_, name)(#name, CHECK_CONCAT(test_, name)); \
    static void CHECK_CONCAT(test_, name)()
#define CHECK(condition, what) \
    do {                       \
        if (!(condition)) check::Fail(__FILE__, __LINE__, std::string(#condition " : ") + (what)); \
    } while (0)
