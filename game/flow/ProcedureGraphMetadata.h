#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace game {

// Descriptions of the flow graph for a visual node editor. Nothing at run time reads them.

struct ProcedureGraphNodeAttribute {
    std::string nodeName;
    std::string nodeMenuPath;
    std::string nodeDescription;

    // hasFlowIn and isEntrance are part of the declaration but not kept.
    ProcedureGraphNodeAttribute(std::string name, std::string menuPath, std::string description, bool hasFlowIn,
                                bool isEntrance);
};

struct NodeFlowOutPortAttribute {
    int portId = 0;
    std::string portName;
    std::string description;
};

// Data ports; declared for the editor, used by no node.
struct NodeInputPortAttribute {
    int priority = 0;
    std::string portName;
    std::string description;
};

struct NodeOutputPortAttribute {
    int portId = 0;
    std::string outputType;  // name of the value type the port yields
    std::string portName;
    std::string description;
};

struct ProcedureNodeMetadata {
    std::type_index type;
    ProcedureGraphNodeAttribute node;
    std::vector<NodeFlowOutPortAttribute> flowOutPorts;
};

// One entry per node class, in vertex-table order.
const std::vector<ProcedureNodeMetadata>& ProcedureGraphMetadata();
// The entry of `type`, or nullptr.
const ProcedureNodeMetadata* FindProcedureNodeMetadata(std::type_index type);

}  // namespace game
