/*
 * Both Change overloads set up a count that Update advances: frame time gathers in count, and
 * whole units are taken out of it at speed seconds each. The overload without a start reads one
 * from the label and passes it on. Durations or rates that cannot be divided by set jump_, which
 * sends the next Update straight to the target.
 */
#include "shell/NumberChange.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"

void NumberChange::Awake() {
    txt = GetComponent<engine::Text>();
}

engine::Text* NumberChange::Label() {
    if (!txt) txt = GetComponent<engine::Text>();
    return txt;
}

void NumberChange::Change(int64_t start, int64_t end, double seconds, const std::string& tail,
                          std::function<void()> callback) {
    startNum = curNum = start;
    endNum = end;
    strTail = tail;
    OnComplete = std::move(callback);
    time = seconds;
    count = 0.0f;
    add = 0;
    double units = std::fabs(static_cast<double>(end) - static_cast<double>(start));
    // 0 to 200 in 2 seconds gives 0.01 seconds per unit; a frame of 0.025 then adds 2 units and
    // leaves about 0.005 in count.
    speed = units > 0 ? static_cast<float>(seconds / units) : 0.0f;
    // Not "> 0" also catches NaN; a rate that rounds to 0 would divide by zero as well.
    jump_ = !(seconds > 0) || !(speed > 0) || !std::isfinite(speed);
    if (end < start) {
        bijiao = -1;
        begin = true;
    } else if (end > start) {
        bijiao = 1;
        begin = true;
    } else {
        bijiao = 0;
        begin = false;
        if (OnComplete) OnComplete();
    }
}

void NumberChange::Change(int64_t end, double seconds, const std::string& tail,
                          std::function<void()> callback) {
    std::string shown = Label() ? Label()->text() : std::string();
    std::string digits;
    // Drops the separators that WriteLabel puts in: "1,250" reads as 1250.
    for (char c : shown)
        if (c != ',') digits += c;
    int64_t start = 0;
    if (!engine::TryParseInt64(digits, start)) {
        engine::Debug::LogWarning("NumberChange " + name() + ": the label \"" + shown +
                                  "\" is not a number; jumping to the target");
        // Written on the next frame, so the label is readable again.
        startNum = curNum = endNum = end;
        strTail = tail;
        OnComplete = std::move(callback);
        time = seconds;
        count = speed = 0.0f;
        bijiao = 0;
        // Set here rather than through the other overload, which would finish at once on equal
        // numbers without writing the label.
        begin = jump_ = true;
        return;
    }
    Change(start, end, seconds, tail, std::move(callback));
}

void NumberChange::Update() {
    if (!begin) return;
    bool reached = jump_;
    if (!reached) {
        count += engine::Time::deltaTime();
        if (count < speed) return;
        double n = std::floor(static_cast<double>(count) / static_cast<double>(speed));
        count -= static_cast<float>(static_cast<double>(speed) * n);
        add = n > 2147483647.0 ? 2147483647 : static_cast<int>(n);
        // Compared before adding, so a huge step cannot overflow past the target.
        double left = std::fabs(static_cast<double>(endNum) - static_cast<double>(startNum));
        // The second test keeps the cast below within int64_t.
        if (n >= left || n >= 9.0e18)
            reached = true;
        else
            startNum += static_cast<int64_t>(n) * bijiao;
        curNum = startNum;
    }
    if (reached) {
        startNum = curNum = endNum;
        begin = false;
        jump_ = false;
        // Runs before WriteLabel, so the label still shows the previous number during the
        // callback.
        if (OnComplete) OnComplete();
    }
    WriteLabel();
}

void NumberChange::WriteLabel() {
    if (Label()) Label()->SetText(engine::Format("{0:N0}", curNum) + strTail);
}
