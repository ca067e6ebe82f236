#include "project/ParseGuard.h"

#include <tinyxml.h>

#include <algorithm>

CXmlShape MeasureBuiltDocument(const TiXmlNode& root)
{
    // A walk in document order along the nodes' links, so a tree deeper than any stack could
    // hold is measured all the same.
    CXmlShape shape;
    int depth = 0; // elements above node, below root
    const TiXmlNode* node = root.FirstChild();
    while (node) {
        ++shape.nodes;
        if (const TiXmlElement* element = node->ToElement()) {
            shape.depth = std::max(shape.depth, depth + 1);
            int attributes = 0;
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
                 attribute = attribute->Next())
                ++attributes;
            shape.attributes = std::max(shape.attributes, attributes);
            shape.nodes += attributes;
        }
        if (const TiXmlNode* child = node->FirstChild()) {
            if (node->ToElement())
                ++depth;
            node = child;
            continue;
        }
        while (node != &root && !node->NextSibling()) {
            node = node->Parent();
            if (node != &root && node->ToElement())
                --depth;
        }
        node = node == &root ? nullptr : node->NextSibling();
    }
    return shape;
}
