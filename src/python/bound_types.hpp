// Casters for the bound classes that refuse an instance whose C++ object was
// never constructed. `Cls.__new__(Cls)` allocates the Python object without
// running `__init__`; pybind11 would hand such an object's raw storage to the
// method (or copy it, for an argument). Every use of one raises TypeError
// instead. Every file that binds or converts these types includes this header.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "velmora/offset3.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/sampled_pattern.hpp"
#include "velmora/sampled_recording.hpp"

namespace velmora::python {

// Throws TypeError when `src` is an instance of the bound type `tinfo` whose
// C++ object was never constructed; anything else is left to the caster.
inline void require_initialised(pybind11::handle src, const pybind11::detail::type_info* tinfo) {
    namespace detail = pybind11::detail;
    if (tinfo == nullptr || !PyObject_TypeCheck(src.ptr(), tinfo->type)) {
        return;
    }
    auto* inst = reinterpret_cast<detail::instance*>(src.ptr());
    const detail::value_and_holder v_h = inst->get_value_and_holder(tinfo, false);
    if (v_h.inst == nullptr || !v_h.holder_constructed()) {
        throw pybind11::type_error(std::string(Py_TYPE(src.ptr())->tp_name) +
                                   " object is not initialised");
    }
}

template <typename T>
class initialised_caster : public pybind11::detail::type_caster_base<T> {
public:
    bool load(pybind11::handle src, bool convert) {
        // the base looked the type up when the caster was made
        require_initialised(src, this->typeinfo);
        return pybind11::detail::type_caster_base<T>::load(src, convert);
    }
};

}  // namespace velmora::python

namespace pybind11::detail {

template <>
class type_caster<velmora::Offset3> : public velmora::python::initialised_caster<velmora::Offset3> {};
template <>
class type_caster<velmora::SampledPattern>
    : public velmora::python::initialised_caster<velmora::SampledPattern> {};
template <>
class type_caster<velmora::PatternLibrary>
    : public velmora::python::initialised_caster<velmora::PatternLibrary> {};
template <>
class type_caster<velmora::SampledRecording>
    : public velmora::python::initialised_caster<velmora::SampledRecording> {};

}  // namespace pybind11::detail
