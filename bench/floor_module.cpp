// velmora_bench_floor: the cost of a pybind11 call of each shape that velmora
// exposes, with no work behind it. Every function converts the same argument
// types, declares the same argument names and conversion flags, and returns a
// result of the same type as its velmora counterpart (a new Offset3 object, a
// new list of floats, a new list of dicts), but computes nothing. The call
// benchmark reports velmora's times next to these floors.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "catalogue_rows.hpp"
#include "velmora/pattern_info.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace velmora_bench {

// Same layout as velmora::Offset3, but a type of its own, so that both
// modules can be loaded into one interpreter.
struct Offset3 {
    double x;
    double y;
    double z;
};

constexpr Offset3 kConstant{0.5, 0.0, 0.0};

Offset3 floor_pip(int /*pip*/) { return kConstant; }

Offset3 floor_named(std::string_view /*name*/, int /*pip*/) { return kConstant; }

// Holds its rows like velmora::SampledPattern, so that a list of them costs as
// much to convert and copy into a library.
class Pattern {
public:
    Pattern(std::string name, std::string description, std::vector<Offset3> rows)
        : name_(std::move(name)), description_(std::move(description)), rows_(std::move(rows)) {}

    Offset3 sample(int /*pip*/) const { return kConstant; }

private:
    std::string name_;
    std::string description_;
    std::vector<Offset3> rows_;
};

// Copies the patterns it is given, checks nothing, looks nothing up.
class Library {
public:
    explicit Library(std::vector<Pattern> patterns) : patterns_(std::move(patterns)) {}

    Offset3 sample(std::string_view /*name*/, int /*pip*/) const { return kConstant; }

private:
    std::vector<Pattern> patterns_;
};

// Returns a new vector of one value per axis, as a recording row does.
class Recording {
public:
    explicit Recording(int axes) : axes_(axes < 1 ? 1 : static_cast<std::size_t>(axes)) {}

    std::vector<double> sample(int /*pip*/) const { return std::vector<double>(axes_, 0.0); }

private:
    std::size_t axes_;
};

// n catalogue rows converted by velmora's own row builder, from constant
// entries with a name and description of the given byte lengths: the floor
// of catalogue() is the conversion alone, without the catalogue behind it.
py::list floor_catalogue(std::size_t n, std::size_t name_bytes, std::size_t description_bytes) {
    const std::string name(name_bytes, 'n');
    const std::string description(description_bytes, 'd');
    const std::vector<velmora::PatternInfo> entries(n, velmora::PatternInfo{name, description, 256, 2});
    return velmora::python::catalogue_rows(entries);
}

}  // namespace velmora_bench

PYBIND11_MODULE(velmora_bench_floor, m, py::multiple_interpreters::not_supported()) {
    using namespace velmora_bench;

    py::class_<Offset3>(m, "Offset3")
        .def_readonly("x", &Offset3::x)
        .def_readonly("y", &Offset3::y)
        .def_readonly("z", &Offset3::z);

    py::class_<Pattern>(m, "Pattern")
        .def(py::init([](std::string name, std::string description,
                         const std::vector<std::array<double, 3>>& samples) {
                 std::vector<Offset3> rows;
                 rows.reserve(samples.size());
                 for (const auto& r : samples) {
                     rows.push_back({r[0], r[1], r[2]});
                 }
                 return Pattern(std::move(name), std::move(description), std::move(rows));
             }),
             py::arg("name"), py::arg("description"), py::arg("samples"))
        .def("sample", &Pattern::sample, py::arg("pip_count").noconvert());

    py::class_<Library>(m, "Library")
        .def(py::init<std::vector<Pattern>>(), py::arg("patterns") = std::vector<Pattern>{})
        .def("sample", &Library::sample, py::arg("name"), py::arg("pip_count").noconvert());

    py::class_<Recording>(m, "Recording")
        .def(py::init<int>(), py::arg("axes"))
        .def("sample", &Recording::sample, py::arg("pip").noconvert());

    // Procedural functions: one positional int, implicit conversion allowed.
    m.def("floor", &floor_pip);
    // velmora.sample: str and int, both with implicit conversion.
    m.def("floor_named", &floor_named, py::arg("name"), py::arg("pip_count"));
    m.def("floor_noconvert", &floor_pip, py::arg("pip_count").noconvert());
    m.def("floor_catalogue", &floor_catalogue, py::arg("n"), py::arg("name_bytes") = 16,
          py::arg("description_bytes") = 96);
}
