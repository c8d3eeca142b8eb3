#include "catalogue_rows.hpp"

namespace py = pybind11;

namespace velmora::python {

py::list catalogue_rows(const std::vector<PatternInfo>& entries) {
    // The four keys are made once per call and shared by its rows.
    const py::str name("name");
    const py::str description("description");
    const py::str period("period_pips");
    const py::str dimensions("dimensions");
    py::list rows(entries.size());
    std::size_t i = 0;
    for (const PatternInfo& e : entries) {
        py::dict row;
        row[name] = py::str(e.name.data(), e.name.size());
        row[description] = py::str(e.description.data(), e.description.size());
        row[period] = py::int_(e.period_pips);
        row[dimensions] = py::int_(e.dimensions);
        PyList_SET_ITEM(rows.ptr(), static_cast<Py_ssize_t>(i++), row.release().ptr());
    }
    return rows;
}

}  // namespace velmora::python
