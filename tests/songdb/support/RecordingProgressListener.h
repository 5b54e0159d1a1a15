// A progress display for tests: records every call of a long operation
// (remapping a database, clearing a store) as one text, in order, and keeps
// what a real display would show: the range, the position, the log.
//
// Calls are written as "OnBegin", "OnEnd:<text>", "OnEndW:<text>",
// "GetNesting", "SetRange:<from>,<to>", "SetPosition:<n>", "Step:<n>",
// "Log:<text>" and "LogW:<text>" (in wide texts every character outside
// printable ASCII shows as '?'). It is made on the stack or owned as itself;
// the interface is never deleted through.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "songdb/ProgressUI.h"

namespace progresstest {

class RecordingProgressListener final : public Lumora::Pellis::IProgressUIListener {
public:
    RecordingProgressListener() = default;
    RecordingProgressListener(const RecordingProgressListener&) = delete;
    RecordingProgressListener& operator=(const RecordingProgressListener&) = delete;

    void OnBegin() override
    {
        Record("OnBegin");
        ++nesting;
    }
    void OnEndW(const std::wstring& text) override
    {
        Record("OnEndW:" + Narrow(text));
        End();
    }
    void OnEnd(const std::string& text) override
    {
        Record("OnEnd:" + text);
        End();
    }
    int GetNesting() override
    {
        Record("GetNesting");
        return nesting;
    }
    void SetRange(int from, int to) override
    {
        Record("SetRange:" + std::to_string(from) + "," + std::to_string(to));
        rangeFrom = from;
        rangeTo = to;
    }
    void SetPosition(int n) override
    {
        Record("SetPosition:" + std::to_string(n));
        position = n;
    }
    void Step(int count) override
    {
        Record("Step:" + std::to_string(count));
        position += count;
        stepTotal += count;
    }
    void LogW(const std::wstring& text) override
    {
        Record("LogW:" + Narrow(text));
        logText += Narrow(text) + "\n";
    }
    void Log(const std::string& text) override
    {
        Record("Log:" + text);
        logText += text + "\n";
    }

    // Every call in order.
    const std::vector<std::string>& Calls() const { return calls; }
    // Calls whose text starts with the prefix ("Step", "Log:", ...).
    int Count(const std::string& prefix) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // The calls without the Step calls: the frame of a run around its steps.
    std::vector<std::string> CallsWithoutSteps() const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, 5, "Step:") != 0) out.push_back(call);
        return out;
    }
    // Forgets the calls and shows an empty display again.
    void Clear()
    {
        calls.clear();
        rangeFrom = rangeTo = position = stepTotal = nesting = 0;
        logText.clear();
    }

    // What a display would show.
    int rangeFrom = 0;
    int rangeTo = 0;
    int position = 0;
    int stepTotal = 0;    // sum of every Step count
    int nesting = 0;      // runs begun and not yet ended
    std::string logText;  // each logged line followed by a line break

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    void End()
    {
        if (nesting > 0) --nesting;
    }
    static std::string Narrow(const std::wstring& text)
    {
        std::string out;
        for (wchar_t c : text) out += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
        return out;
    }

    std::vector<std::string> calls;
};

}  // namespace progresstest
