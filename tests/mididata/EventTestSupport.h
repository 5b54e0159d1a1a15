// Fixture of the event record tests: every test starts from fresh pools and
// must end with every event node and every small block back in its pool.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mididata/EventNodePool.h"
#include "mididata/MidiDataStartup.h"
#include "mididata/MidiEvent.h"
#include "platform/GlobalObject.h"
#include "platform/Pool.h"
#include "platform/System.h"

class EventPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MidiDataResetForTest();
        PlatformResetForTest();
    }

    void TearDown() override
    {
        ExpectEverythingReturned();
        MidiDataResetForTest();
        PlatformResetForTest();
    }

    static void ExpectEverythingReturned()
    {
        EXPECT_EQ(OsGetCriticalNesting(), 0) << "unbalanced critical section";
        if (CEventNodePool::HasInstance()) {
            const CEventNodePool& nodes = CEventNodePool::GetInstance();
            EXPECT_EQ(nodes.GetFreeCount(), nodes.GetNodeCount()) << "event nodes left taken";
        }
        if (CSmallBlockPool::HasInstance()) {
            const CSmallBlockPool& blocks = CSmallBlockPool::GetInstance();
            EXPECT_EQ(blocks.GetFreeSmallCount(), CSmallBlockPool::kSmallCount)
                << "small blocks left taken";
            EXPECT_EQ(blocks.GetFreeMediumCount(), CSmallBlockPool::kMediumCount)
                << "medium blocks left taken";
            EXPECT_EQ(blocks.GetHeapBlockCount(), 0) << "heap blocks left taken";
        }
    }

    // The data bytes an event holds.
    static std::vector<uint8_t> DataOf(const SMidiEvent& event)
    {
        const SEventData data = GetEventData(event);
        return std::vector<uint8_t>(data.bytes, data.bytes + data.length);
    }

    // The reference count of an out-of-line event's block.
    static int RefCount(const SMidiEvent& event)
    {
        void* block = CSmallBlockPool::GetInstance().FromHandle(event.dataWord);
        return block ? CSmallBlockPool::GetRefCount(block) : 0;
    }

    // A sealed SysEx event of the bytes.
    static void MakeSysEx(SMidiEvent& event, const std::vector<uint8_t>& bytes)
    {
        uint8_t* p = event.InitSysEx(int(bytes.size()));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < bytes.size(); ++i) p[i] = bytes[i];
        CSmallBlockPool::Seal(p);
    }

    // A channel event word.
    static uint32_t ChannelWord(int kind, int channel, int data1, int data2)
    {
        return uint32_t(kind) | uint32_t(channel) << 8 | uint32_t(data1) << 16 |
               uint32_t(data2) << 24;
    }
};
