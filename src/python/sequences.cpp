/*
 * Reads ordered Python arguments item by item under a caller's limit and converts single items to
 * double or std::string. is_ordered decides by type whether an object qualifies. The Items
 * constructor then settles on one source, a list in place, a tuple or an iterator, and next()
 * draws from it. hold_rest() turns the list into a tuple, so it has to come before Python code can
 * run between reads; take_items converts nothing while reading and does without it. Python
 * failures leave as error_already_set, failed conversions as reference_cast_error.
 */
#include "sequences.hpp"

#include <algorithm>
#include <cstring>

namespace py = pybind11;

namespace velmora::python {

bool is_ordered(py::handle src, bool convert) {
    PyObject* o = src.ptr();
    if (PySequence_Check(o) != 0) {
        return PyUnicode_Check(o) == 0 && PyBytes_Check(o) == 0;
    }
    if (!convert) {
        return false;
    }
    if (PyGen_Check(o) != 0) {
        return true;
    }
    const char* type = Py_TYPE(o)->tp_name;
    return std::strcmp(type, "map") == 0 || std::strcmp(type, "zip") == 0;
}

Items::Items(py::handle src, std::size_t limit) : limit_(limit) {
    PyObject* o = src.ptr();
    const bool list = PyList_CheckExact(o);
    if (list || PyTuple_CheckExact(o) || PySequence_Check(o) != 0) {
        const Py_ssize_t n = list ? PyList_GET_SIZE(o) : PyObject_Size(o);
        // PyObject_Size gives -1 when __len__ raises. The cast below would turn that into a huge
        // size and report a limit breach instead of the Python error.
        if (n < 0) {
            throw py::error_already_set();
        }
        if (static_cast<std::size_t>(n) > limit) {
            past_limit_ = true;
            return;
        }
        length_ = static_cast<std::size_t>(n);
    }
    if (list) {
        held_ = py::reinterpret_borrow<py::object>(o);
        in_place_list_ = true;
        return;
    }
    if (PyTuple_CheckExact(o)) {
        held_ = py::reinterpret_borrow<py::object>(o);
    } else {
        // Whatever __len__ said, the items are what iteration yields.
        iterator_ = py::reinterpret_steal<py::object>(PyObject_GetIter(o));
        if (!iterator_) {
            throw py::error_already_set();
        }
        return;
    }
    if (!held_) {
        throw py::error_already_set();
    }
}

py::object Items::next() {
    if (past_limit_) {
        return {};
    }
    if (!iterator_) {
        // (A list read in place cannot have shrunk, but its size is the bound
        // that keeps the read safe.)
        if (read_ == length_ ||
            (in_place_list_ && read_ >= static_cast<std::size_t>(PyList_GET_SIZE(held_.ptr())))) {
            return {};
        }
        // read_ counts from the start of the input, held_from_ is where held_ begins. If
        // hold_rest() ran after 2 of 5 items, the tuple has 3 and read 2 takes slot 0.
        PyObject* item = in_place_list_ ? PyList_GET_ITEM(held_.ptr(), read_)
                                        : PyTuple_GET_ITEM(held_.ptr(), read_ - held_from_);
        ++read_;
        return py::reinterpret_borrow<py::object>(item);
    }
    auto item = py::reinterpret_steal<py::object>(PyIter_Next(iterator_.ptr()));
    // A null result means either exhaustion or an exception; only the error indicator tells them
    // apart.
    if (!item) {
        if (PyErr_Occurred() != nullptr) {
            throw py::error_already_set();
        }
        return {};
    }
    // The extra item has to be pulled to learn that the input is too long: with a limit of 3, the
    // fourth item sets the flag and is dropped.
    if (read_ == limit_) {
        past_limit_ = true;
        return {};
    }
    ++read_;
    return item;
}

void Items::hold_rest() {
    if (!in_place_list_) {
        return;
    }
    // The slice is clamped to the list's present size, so length_ is recomputed from the copy
    // below.
    auto rest = py::reinterpret_steal<py::object>(
        PyList_GetSlice(held_.ptr(), static_cast<Py_ssize_t>(read_), static_cast<Py_ssize_t>(length_)));
    if (!rest) {
        throw py::error_already_set();
    }
    auto copy = py::reinterpret_steal<py::object>(PyList_AsTuple(rest.ptr()));
    if (!copy) {
        throw py::error_already_set();
    }
    held_ = std::move(copy);
    held_from_ = read_;
    length_ = read_ + static_cast<std::size_t>(PyTuple_GET_SIZE(held_.ptr()));
    in_place_list_ = false;
}

bool take_items(py::handle src, std::size_t limit, std::vector<py::object>& out) {
    out.clear();
    // Nothing between the reads runs Python code, so a list is read in place
    // and `out` is the one copy of its items.
    Items items(src, limit);
    out.reserve(items.length());
    while (py::object item = items.next()) {
        // Reached when length() was 0 or too low. With a limit of 40 the requested capacities are
        // 16, 32 and 40.
        if (out.size() == out.capacity()) {
            out.reserve(std::min(std::max<std::size_t>(2 * out.size(), 16), limit));
        }
        out.push_back(std::move(item));
    }
    return !items.past_limit();
}

void argument_mismatch() {
    // pybind11's dispatcher answers this exception, from the function body as
    // from a caster, with the TypeError that lists the accepted signature.
    throw py::reference_cast_error();
}

double to_double(py::handle item) {
    if (PyFloat_CheckExact(item.ptr())) {
        return PyFloat_AS_DOUBLE(item.ptr());
    }
    py::detail::make_caster<double> conv;
    if (!conv.load(item, true)) {
        argument_mismatch();
    }
    return py::detail::cast_op<double>(conv);
}

std::string to_string(py::handle item) {
    py::detail::make_caster<std::string> conv;
    if (!conv.load(item, true)) {
        argument_mismatch();
    }
    return py::detail::cast_op<std::string&&>(std::move(conv));
}

}  // namespace velmora::python
