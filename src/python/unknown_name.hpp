// Sampling by name where the name may hold a NUL or bytes that are not UTF-8:
// the message that names it must still reach Python whole, as a str.
#pragma once

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "velmora/offset3.hpp"

namespace velmora::python {

// Returns sample(). When it refuses `name` with std::invalid_argument, whose
// message ends with the name, and the name holds a NUL (what() stops there)
// or the message is not valid UTF-8 (pybind11 would raise UnicodeDecodeError
// in its place), raises ValueError with the whole message, each NUL written
// \x00 and every invalid byte escaped as backslashreplace does. Costs nothing
// on success.
template <typename Sample>
Offset3 sample_by_name(std::string_view name, Sample&& sample) {
    try {
        return sample();
    } catch (const std::invalid_argument& e) {
        std::string message = e.what();
        const std::size_t nul = name.find('\0');
        if (nul != std::string_view::npos && message.ends_with(name.substr(0, nul))) {
            message.append(name.substr(nul));
        }
        PyObject* text = nullptr;
        if (nul == std::string_view::npos) {
            text = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "strict");
            if (text != nullptr) {
                Py_DECREF(text);
                throw;
            }
            PyErr_Clear();
        }
        std::string escaped;
        escaped.reserve(message.size());
        for (const char c : message) {
            if (c == '\0') {
                escaped += "\\x00";
            } else {
                escaped += c;
            }
        }
        text = PyUnicode_DecodeUTF8(escaped.data(), static_cast<Py_ssize_t>(escaped.size()), "backslashreplace");
        if (text == nullptr) {
            throw pybind11::error_already_set();
        }
        PyErr_SetObject(PyExc_ValueError, text);
        Py_DECREF(text);
        throw pybind11::error_already_set();
    }
}

}  // namespace velmora::python
