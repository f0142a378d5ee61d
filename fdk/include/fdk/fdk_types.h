/*
 * Basic types of the FDK API as a plug-in sees them: handles, strings, lists and
 * the records passed to and from the host. Everything here is C-compatible and
 * plain data; ownership of heap members follows the kit's deallocators.
 */
#ifndef FDK_TYPES_H
#define FDK_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
#define FDK_EXTERN_C extern "C"
#define FDK_BEGIN_DECLS extern "C" {
#define FDK_END_DECLS }
#else
#define FDK_EXTERN_C
#define FDK_BEGIN_DECLS
#define FDK_END_DECLS
#endif

/* FDK_API marks the host model's calls and data, FDK_CLIENT_EXPORT the client
 * library's entry. Both are visible across the shared-library boundary even
 * when a plug-in builds with hidden visibility. On Windows a DLL exports only
 * what it marks: the stand-in's DLL (built with FDK_BUILDING_STANDIN) exports
 * its calls and every other module imports them from it, so a process has one
 * copy of the host's state; a deliverable exports its entry alone. */
#ifdef _WIN32
#ifdef FDK_BUILDING_STANDIN
#define FDK_API __declspec(dllexport)
#else
#define FDK_API __declspec(dllimport)
#endif
#define FDK_CLIENT_EXPORT __declspec(dllexport)
#else
#define FDK_API __attribute__((visibility("default")))
#define FDK_CLIENT_EXPORT __attribute__((visibility("default")))
#endif

typedef int32_t IntT;
typedef uint32_t UIntT;
typedef int32_t BoolT;
typedef uint8_t UCharT;
typedef uint8_t ByteT;
typedef double RealT;
typedef void *PtrT;

/* A 16.16 fixed-point measure: 65536 is one point. */
typedef int32_t MetricT;

/* An object handle. 0 is the session; the top byte is the object kind. */
typedef uint32_t F_ObjHandleT;

/* A NUL-terminated byte string, UTF-8 once Unicode is enabled. */
typedef char *StringT;
typedef const char *ConStringT;

#define True 1
#define False 0

typedef struct {
  UIntT len;
  StringT *val;
} F_StringsT;

typedef struct {
  UIntT len;
  IntT *val;
} F_IntsT;

typedef struct {
  UIntT len;
  UIntT *val;
} F_UIntsT;

typedef struct {
  UIntT len;
  MetricT *val;
} F_MetricsT;

/* A place in text: an object holding text (paragraph or text line) and a
 * character offset into it. */
typedef struct {
  F_ObjHandleT objId;
  IntT offset;
} F_TextLocT;

typedef struct {
  F_TextLocT beg;
  F_TextLocT end;
} F_TextRangeT;

/* A place in structure: between `child` and its previous sibling inside
 * `parent`; `offset` counts characters into a text child. */
typedef struct {
  F_ObjHandleT parentId;
  F_ObjHandleT childId;
  IntT offset;
} F_ElementLocT;

typedef struct {
  F_ElementLocT beg;
  F_ElementLocT end;
} F_ElementRangeT;

/* An attribute value on an element: a name and its values. `allow` and
 * `valflags` are bytes the host keeps with the value. */
typedef struct {
  StringT name;
  F_StringsT values;
  UCharT allow;
  UCharT valflags;
} F_AttributeT;

typedef struct {
  UIntT len;
  F_AttributeT *val;
} F_AttributesT;

/* An attribute definition of an element definition. */
typedef struct {
  StringT name;
  BoolT required;
  IntT readOnly; /* 0 read-write; 1 to 3 read-only variants */
  IntT attrType; /* FV_AT_... */
  F_StringsT choices;
  F_StringsT defValues;
  StringT rangeMin;
  StringT rangeMax;
} F_AttributeDefT;

typedef struct {
  UIntT len;
  F_AttributeDefT *val;
} F_AttributeDefsT;

/* A typed value: the kind of value is FT_...; exactly one member of `u` is
 * meaningful. Heap members belong to the record. */
typedef struct {
  IntT valType;
  union {
    IntT ival;
    StringT sval;
    F_StringsT ssval;
    F_IntsT isval;
    F_UIntsT uisval;
    F_MetricsT msval;
    F_TextRangeT trval;
    F_ElementRangeT erval;
    F_TextLocT tlval;
    PtrT pval;
  } u;
} F_TypedValT;

/* A property identified by number (or, for inset and client properties, by
 * name when `num` is 0). */
typedef struct {
  IntT num;
  StringT name;
} F_PropIdentT;

typedef struct {
  F_PropIdentT propIdent;
  F_TypedValT propVal;
} F_PropValT;

typedef struct {
  UIntT len;
  F_PropValT *val;
} F_PropValsT;

/* A piece of text as the host hands it out: an offset and either text or an
 * anchored object, by `dataType` (FTI_...). */
typedef struct {
  IntT offset;
  IntT dataType;
  union {
    StringT sdata;
    F_ObjHandleT idata;
  } u;
} F_TextItemT;

typedef struct {
  UIntT len;
  F_TextItemT *val;
} F_TextItemsT;

/* A point of a drawn object, in metrics relative to the frame that holds it. */
typedef struct {
  MetricT x;
  MetricT y;
} F_PointT;

typedef struct {
  UIntT len;
  F_PointT *val;
} F_PointsT;

/* A file path in the host's own form; opaque to the plug-in. */
typedef struct FdkFilePath FilePathT;

/* An open file channel; opaque to the plug-in. */
typedef struct FdkChannel ChannelT;

#endif /* FDK_TYPES_H */
