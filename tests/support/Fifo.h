#pragma once

#include <functional>
#include <string>

namespace kv::test {

// Makes a FIFO at `path`, as may stand where a file is expected.
void MakeFifo(const std::string& path);

// Runs `call` on a thread of its own; true when it returned within a
// second. A call still waiting to read the FIFO is let go by a writer, so
// a failing test ends instead of hanging.
bool ReturnsPromptly(const std::string& fifo, const std::function<void()>& call);

} // namespace kv::test
