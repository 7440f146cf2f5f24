// The one entry point every harness here defines, as libFuzzer calls it. The same
// function runs the kept inputs in a normal build (RunInputs.cpp), so a bug a fuzzer
// found stays found without clang.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
