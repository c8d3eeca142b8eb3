// Sampling by name where the name may be bytes that are not UTF-8: the
// message that names it must still reach Python as a str.
#pragma once

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string_view>

#include "velmora/offset3.hpp"

namespace velmora::python {

// Returns sample(); when it refuses the name with std::invalid_argument and
// the message is not valid UTF-8 (pybind11 would raise UnicodeDecodeError in
// its place), raises ValueError with the message's bytes escaped as
// backslashreplace does. Costs nothing on success.
template <typename Sample>
Offset3 sample_by_name(Sample&& sample) {
    try {
        return sample();
    } catch (const std::invalid_argument& e) {
        const std::string_view what = e.what();
        PyObject* text = PyUnicode_DecodeUTF8(what.data(), static_cast<Py_ssize_t>(what.size()), "strict");
        if (text != nullptr) {
            Py_DECREF(text);
            throw;
        }
        PyErr_Clear();
        text = PyUnicode_DecodeUTF8(what.data(), static_cast<Py_ssize_t>(what.size()), "backslashreplace");
        if (text == nullptr) {
            throw pybind11::error_already_set();
        }
        PyErr_SetObject(PyExc_ValueError, text);
        Py_DECREF(text);
        throw pybind11::error_already_set();
    }
}

}  // namespace velmora::python
