#pragma once

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>

namespace TestSupport {

// Sets the C library's locale of `category`. A locale the machine lacks fails the test: left in "C", a test
// of German texts would check English twice. scripts/setup makes de_DE.UTF-8.
inline bool setCLocale(int category, const char* name)
{
    if (std::setlocale(category, name)) return true;
    ADD_FAILURE() << "the locale " << name << " is not installed here (scripts/setup makes it)";
    return false;
}

// `name` as the process's locale while it lives: the C library's (of `category`) and Qt's default, German for
// a German name and C for the rest. Both are put back at its end.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name, int category = LC_ALL)
        : category_(category), previousQt_(QLocale()), previousC_(std::setlocale(category, nullptr))
    {
        QLocale::setDefault(std::string_view(name).starts_with("de") ? QLocale(QLocale::German, QLocale::Germany)
                                                                      : QLocale::c());
        setCLocale(category, name);
    }
    ~ScopedLocale()
    {
        QLocale::setDefault(previousQt_);
        std::setlocale(category_, previousC_.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    int category_;
    QLocale previousQt_;
    std::string previousC_;
};

// A test run once in each locale its suite is instantiated with, for example
// INSTANTIATE_TEST_SUITE_P(Locales, Suite, testing::Values("C", "de_DE.UTF-8")).
class LocaleTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { locale_.emplace(GetParam()); }
    void TearDown() override { locale_.reset(); }

private:
    std::optional<ScopedLocale> locale_;
};

} // namespace TestSupport
