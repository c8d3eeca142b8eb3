#include "catalogue_rows.hpp"

namespace py = pybind11;

namespace velmora::python {
namespace {

// A new reference, or a thrown error_already_set when Python could not make it.
PyObject* checked(PyObject* obj) {
    if (obj == nullptr) {
        throw py::error_already_set();
    }
    return obj;
}

py::str utf8(std::string_view text) {
    return py::reinterpret_steal<py::str>(checked(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict")));
}

void set(PyObject* dict, const py::str& key, py::object value) {
    if (PyDict_SetItem(dict, key.ptr(), value.ptr()) != 0) {
        throw py::error_already_set();
    }
}

}  // namespace

// Built with the C API directly: this is the one call that makes thousands
// of objects, and pybind11's item accessors would double its cost.
py::list catalogue_rows(const std::vector<PatternInfo>& entries) {
    // The four keys are made once per call and shared by its rows.
    const py::str name("name");
    const py::str description("description");
    const py::str period("period_pips");
    const py::str dimensions("dimensions");
    py::list rows(entries.size());
    Py_ssize_t i = 0;
    for (const PatternInfo& e : entries) {
        auto row = py::reinterpret_steal<py::dict>(checked(PyDict_New()));
        set(row.ptr(), name, utf8(e.name));
        set(row.ptr(), description, utf8(e.description));
        set(row.ptr(), period, py::reinterpret_steal<py::object>(checked(PyLong_FromLong(e.period_pips))));
        set(row.ptr(), dimensions, py::reinterpret_steal<py::object>(checked(PyLong_FromLong(e.dimensions))));
        PyList_SET_ITEM(rows.ptr(), i++, row.release().ptr());
    }
    return rows;
}

}  // namespace velmora::python
