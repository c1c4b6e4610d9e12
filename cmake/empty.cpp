// A subsystem library with no sources yet still needs one object.
namespace dv { inline void subsystemPlaceholder() {} }
