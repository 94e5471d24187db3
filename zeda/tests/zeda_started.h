#pragma once
// A fixture of ZEDA's tests with the package started as the host starts it:
// its entry point given the fixture's host context before the test, the
// package stopped after it; plugs are made through the entry point.

#include "zeda/ZEDAexp.h"
#include "zeda/tests/test_act_fixture.h"

#include <gtest/gtest.h>

namespace acttest {

template <class Fixture>
class ZedaStarted : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        host = &this->Host();
        InitDLL(host);
    }
    void TearDown() override
    {
        StopDLL();
        Fixture::TearDown();
    }
    // A plug of the package by its name, of the class the test expects.
    template <class Plug>
    static Plug* MakeZedaPlug(const char* name, const char* version = "Ver_1.1")
    {
        auto* p = dynamic_cast<Plug*>(CreatePlugin(name, version));
        EXPECT_NE(p, nullptr);
        return p;
    }

    ActHost* host = nullptr;
};

} // namespace acttest
