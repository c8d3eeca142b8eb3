// Ordered-data arguments, read with bounds.
//
// pybind11's own containers take a set or a dict view as a list (its order
// then follows the hash seed), consume a generator to its end before looking
// at its length, trust __len__ while copying into a fixed-size row, and copy
// every element before a constructor can say the input is too large. The
// bindings instead take such arguments as `Ordered<T>`: the caster only checks
// that the object is ordered data, and the binding reads the items itself,
// once each, checking the limits before it converts anything.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::python {

// A sequence (str and bytes excepted), or, where implicit conversion is
// allowed, a generator, map or zip object. `Rendered` is the container type
// whose annotation the signature shows.
template <typename Rendered>
struct Ordered {
    pybind11::object src;
};

bool is_ordered(pybind11::handle src, bool convert);

// The items of an ordered argument, read one at a time and at most `limit`
// of them. A sequence whose len() exceeds `limit` is not read at all; any
// other input is read no more than one item past the limit. Exact lists and
// tuples are read in place. A caller that runs Python code between reads
// (while converting an item) calls hold_rest() first: it copies what is left
// of a list, so that code cannot change what is read.
class Items {
public:
    // Throws error_already_set when len() or iter() fails.
    Items(pybind11::handle src, std::size_t limit);
    void hold_rest();

    // The next item, or a null object at the end of the input or when an
    // item past the limit was read (then past_limit()). Throws
    // error_already_set when iterating raises.
    pybind11::object next();
    bool past_limit() const noexcept { return past_limit_; }
    // len() of a sequence, read before any item (what iteration yields
    // decides, though); nothing for an iterator.
    std::size_t length() const noexcept { return length_; }
    // True when length() is the number of items next() yields.
    bool length_is_exact() const noexcept { return !iterator_; }

private:
    pybind11::object held_;      // the tuple (or the list read in place)
    pybind11::object iterator_;  // or the iterator read one step at a time
    bool in_place_list_ = false;
    std::size_t held_from_ = 0;  // the index of held_'s first item
    std::size_t limit_;
    std::size_t length_ = 0;
    std::size_t read_ = 0;
    bool past_limit_ = false;
};

// Takes the items of `src` in order into `out` (cleared first) and returns
// true when there are at most `limit`. Otherwise returns false, having read
// no more than `limit` + 1 items; a sequence whose len() exceeds `limit` is
// not read at all. Read as Items reads.
bool take_items(pybind11::handle src, std::size_t limit, std::vector<pybind11::object>& out);

// Fails the call with pybind11's standard TypeError for arguments that do
// not match the signature.
[[noreturn]] void argument_mismatch();

// An item converted with pybind11's implicit conversions, or argument_mismatch().
double to_double(pybind11::handle item);
std::string to_string(pybind11::handle item);

}  // namespace velmora::python

namespace pybind11::detail {

template <typename Rendered>
struct type_caster<velmora::python::Ordered<Rendered>> {
    PYBIND11_TYPE_CASTER(velmora::python::Ordered<Rendered>, make_caster<Rendered>::name);

    bool load(handle src, bool convert) {
        if (!velmora::python::is_ordered(src, convert)) {
            return false;
        }
        value.src = reinterpret_borrow<object>(src);
        return true;
    }

    static handle cast(const velmora::python::Ordered<Rendered>& v, return_value_policy, handle) {
        return v.src.inc_ref();
    }
};

}  // namespace pybind11::detail
