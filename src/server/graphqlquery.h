#pragma once
// A read-only GraphQL query as one type: the document it sends as it stands, the variables that fill it and
// the record its answer's one root field is read into. The client builds the request from these and reads
// the answer through the answer's selection, the same way for every document.
#include "server/graphqlrecord.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

template <typename R>
using RecordList = std::optional<std::vector<std::optional<R>>>;

// A document as the server knows it, the one field it selects on "Query", and the cache key a set of its
// variables stands under.
template <typename Variables>
struct GraphQLDocument {
    std::string_view text;
    std::string_view operationName;
    std::string_view rootField;
    QString (*cacheKey)(const Variables& variables);
};

// What a root field holds: one record (std::optional<R>) or a list of records whose elements may be null.
template <typename Root>
struct GraphQLRoot;

template <typename R>
struct GraphQLRoot<std::optional<R>> {
    using Record = R;
    static constexpr bool isList = false;
};

template <typename R>
struct GraphQLRoot<RecordList<R>> {
    using Record = R;
    static constexpr bool isList = true;
};

// The answer: the "Query" record with the document's root field.
template <const auto& document, typename Root>
class GraphQLAnswer : public GraphQLRecord {
public:
    using Record = typename GraphQLRoot<Root>::Record;
    static constexpr bool isList = GraphQLRoot<Root>::isList;

    using GraphQLRecord::GraphQLRecord;
    GraphQLAnswer() : GraphQLAnswer(Root()) {}
    explicit GraphQLAnswer(const Root& root) : GraphQLRecord("Query", {{document.rootField, toJson(root)}}) {}

    static const GraphQLSelection& selection()
    {
        using Kind = GraphQLField::Kind;
        static const GraphQLSelection s{
            "Query", {{document.rootField, isList ? Kind::ObjectList : Kind::Object, false, &Record::selection()}}};
        return s;
    }

    RecordList<Record> records() const
        requires isList
    {
        return list<Record>(document.rootField);
    }
    std::optional<Record> record() const
        requires(!isList)
    {
        return object<Record>(document.rootField);
    }
    void setRoot(const Root& root) { set(document.rootField, toJson(root)); }
};

template <typename Variables, const GraphQLDocument<Variables>& document, typename Root>
class GraphQLQuery : public Variables {
public:
    static constexpr std::string_view operationDefinition = document.text;
    static constexpr std::string_view operationName = document.operationName;
    using Data = GraphQLAnswer<document, Root>;

    using Variables::Variables;
    QString cacheKey() const { return document.cacheKey(*this); }
};

}  // namespace velmora
