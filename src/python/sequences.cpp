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

bool take_items(py::handle src, std::size_t limit, std::vector<py::object>& out) {
    out.clear();
    PyObject* o = src.ptr();
    if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
        const auto n = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(o));
        if (n > limit) {
            return false;
        }
        out.reserve(n);
        PyObject** items = PySequence_Fast_ITEMS(o);
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(py::reinterpret_borrow<py::object>(items[i]));
        }
        return true;
    }
    if (PySequence_Check(o) != 0) {
        const Py_ssize_t n = PyObject_Size(o);
        if (n < 0) {
            throw py::error_already_set();
        }
        if (static_cast<std::size_t>(n) > limit) {
            return false;
        }
        out.reserve(static_cast<std::size_t>(n));
    }
    // Whatever __len__ said, the items are what iteration yields.
    auto it = py::reinterpret_steal<py::object>(PyObject_GetIter(o));
    if (!it) {
        throw py::error_already_set();
    }
    while (PyObject* item = PyIter_Next(it.ptr())) {
        if (out.size() == out.capacity()) {
            // Grow as usual, but never past the one item that shows the limit
            // is passed.
            out.reserve(std::min(std::max<std::size_t>(2 * out.size(), 16), limit + 1));
        }
        out.push_back(py::reinterpret_steal<py::object>(item));
        if (out.size() > limit) {
            return false;
        }
    }
    if (PyErr_Occurred() != nullptr) {
        throw py::error_already_set();
    }
    return true;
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
