// Tests of the program's main window with the demo SET: each test gets a
// folder of its own holding "DEMO.SET", and starts the main window as the
// program starts with a start-up file, the demo's first bank file.
#pragma once

#include "app/AppTestSupport.h"
#include "app/TDEdit.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

class DemoSetWindowTest : public FixtureProductsTest {
protected:
    // folderPrefix: the start of the name of the test's folder.
    explicit DemoSetWindowTest(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}

    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        // The program's own models, as the demo SET needs them.
        UseProgramProducts();
        folder = MakeTestFolder(prefix);
        std::wstring error;
        ASSERT_TRUE(demoset::WriteDemoSet((folder / "DEMO.SET").wstring(), error)) << error;
    }
    void TearDown() override
    {
        if (frame) frame->SetModified(false);
        DestroyAndWait(frame);
        std::filesystem::remove_all(folder);
        FixtureProductsTest::TearDown();
    }

    // A main window started as start-up starts it, with the demo SET's
    // bank file as its start-up file (a window shown before is closed
    // first), once the SET is open and the book holds the keyboard.
    void StartWithDemo()
    {
        DestroyAndWait(frame);
        frame = CreateMainFrame<frmTDEdit>();
        ASSERT_NE(frame, nullptr);
        frame->SetStartupFile(
            wxString((folder / "DEMO.SET" / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD").string()));
        frame->Show(true);
        ASSERT_TRUE(PumpUntil([&] { return !frame->GetSetPath().empty(); }, kWindowManagerMs))
            << "the start-up SET was not opened";
        ASSERT_TRUE(Activated());
        ASSERT_TRUE(BookHasTheKeys())
            << "the book does not hold the keyboard: the toolkit's focus is "
            << (FocusedWidget(frame) ? "elsewhere" : "nowhere");
    }
    // Waits as long as the window manager takes to activate the main
    // window; one it did not activate by then asks for it once, as a click
    // on its frame does. The program's part (where the focus goes) is
    // checked after.
    ::testing::AssertionResult Activated()
    {
        const auto active = [&] { return frame->IsActive(); };
        if (PumpUntil(active, kWindowManagerMs)) return ::testing::AssertionSuccess();
        frame->Raise();
        if (PumpUntil(active, kWindowManagerMs)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the window manager did not activate the main window, nor when it asked";
    }
    // Whether the book holds the keyboard within the window manager's
    // time, the main window being active.
    bool BookHasTheKeys()
    {
        return PumpUntil(
            [&] {
                return frame->IsActive() &&
                       WidgetBelongsTo(FocusedWidget(frame), frame->GetDataList());
            },
            kWindowManagerMs);
    }

    std::filesystem::path folder;
    frmTDEdit* frame = nullptr;

private:
    std::string prefix;
};
