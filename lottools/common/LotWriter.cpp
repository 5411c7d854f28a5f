/*
 * Turns event files from disk into the text of a lot message. readEventFile parses a file only to
 * check it and find its Id, and keeps the event as text; addToLot gathers such events and refuses
 * a repeated Id; lotMessage or oldLotMessage then wraps the texts in an envelope by joining
 * strings. No XML tree is written back, so event texts do not pass through a serializer. A bad
 * file or a repeated Id is thrown as std::runtime_error with a message the form can show.
 */
#include "lottools/common/LotWriter.h"

#include "lottools/common/LotBindings.h"
#include "platform/xml/XmlRuntime.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace esocial::lottools {

namespace {

std::string element(const std::string& tag, const std::string& value) {
    if (value.empty()) return {};
    return "<" + tag + ">" + value + "</" + tag + ">";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo " + path);
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Não foi possível ler o arquivo " + path);
    return s.str();
}

}  // namespace

// A last line without a line end still counts, and a line end at the very end adds no empty line:
// "a\r\nb" and "a\r\nb\r\n" both give "a" and "b", while "a\n\nb" keeps the empty line between
// them.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        lines.emplace_back(bytes, i, j - i);
        if (j < n && bytes[j] == '\r' && j + 1 < n && bytes[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return lines;
}

std::string withCrLf(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 40 + 2);
    for (const std::string& line : splitLines(bytes)) out += line + "\r\n";
    return out;
}

std::string eventText(const std::string& fileBytes) {
    const std::string text = withCrLf(fileBytes);
    // Cuts off the XML declaration and whatever else precedes the root, because the text goes
    // inside an envelope with its own declaration, and XML allows one only at the start.
    const std::size_t at = text.find("<eSocial");
    return at == std::string::npos ? text : text.substr(at);
}

LotEvent readEventFile(const std::string& path) {
    const std::string bytes = readFile(path);
    xml::Node root;
    xml::Document doc;
    try {
        doc = xml::Document::loadString(bytes, path);
        root = doc.documentElement();
    } catch (const std::exception& e) {
        throw std::runtime_error("O arquivo " + path + " não é um XML válido: " + e.what());
    }
    if (root.isNull() || root.localName() != "eSocial")
        throw std::runtime_error("O arquivo " + path + " não é um evento do eSocial");
    // An event document: eSocial in the namespace of its event, whose path names the event
    // element that comes first inside it (an earlier lot, an answer or a query is not one).
    const std::string ns = root.namespaceURI();
    const std::vector<xml::Node> children = root.childElements();
    const std::string eventPath = children.empty() ? std::string() : children.front().localName() + "/";
    // The prefix test has to come before compare, which throws std::out_of_range if ns is shorter
    // than the prefix. The slash in eventPath makes the name match whole: for a child evtA the
    // text after the prefix must start with "evtA/", so "evtAB/" is refused.
    if (children.empty() || ns.rfind(kEventNamespacePrefix, 0) != 0 ||
        ns.compare(std::strlen(kEventNamespacePrefix), eventPath.size(), eventPath) != 0)
        throw std::runtime_error("O arquivo " + path + " não é um evento do eSocial (o elemento eSocial está no namespace \"" +
                                 ns + "\", que não é o de um evento)");
    LotEvent ev;
    ev.path = path;
    ev.id = children.front().findAttribute("Id").value_or("");
    ev.text = eventText(bytes);
    return ev;
}

// Two events without an Id collide here, since both stand for fallbackId. Pass the same Id that
// lotMessage will get as header.id, or the check does not cover what is written. On a collision
// lot stays unchanged.
void addToLot(std::vector<LotEvent>& lot, LotEvent event, const std::string& fallbackId) {
    const std::string id = event.id.empty() ? fallbackId : event.id;
    for (const LotEvent& in : lot) {
        if ((in.id.empty() ? fallbackId : in.id) == id)
            throw std::runtime_error("O arquivo " + event.path + " tem o evento de Id \"" + id +
                                     "\", que já está no lote (arquivo " + in.path + ")");
    }
    lot.push_back(std::move(event));
}

// Takes one pass over the input, so an ampersand written as part of an entity is not escaped
// again; a value that already holds entities is escaped once more.
std::string attributeText(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string lotMessage(const LotHeader& h, const std::vector<LotEvent>& events) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    s += std::string("<eSocial xmlns=\"") + kLotEnvelopeNamespace + "\">";
    s += "<envioLoteEventos grupo=\"" + attributeText(h.grupo) + "\">";
    s += "<ideEmpregador>" + element("tpInsc", h.employerTpInsc) + element("nrInsc", h.employerNrInsc) +
         "</ideEmpregador>";
    s += "<ideTransmissor>" + element("tpInsc", h.senderTpInsc) + element("nrInsc", h.senderNrInsc) +
         "</ideTransmissor>";
    s += "<eventos>";
    for (const LotEvent& ev : events) {
        s += "<evento Id=\"" + attributeText(ev.id.empty() ? h.id : ev.id) + "\">";
        s += ev.text;
        s += "</evento>";
    }
    s += "</eventos></envioLoteEventos></eSocial>";
    return s;
}

std::string oldLotMessage(const LotHeader& h, const std::vector<std::string>& signedTexts) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    s += std::string("<eSocial xmlns=\"") + kOldLotEnvelopeNamespace + "\"  grupo=\"" + attributeText(h.grupo) + "\">";
    s += "<EnvioLoteEventos><IdeEmpregador>" + element("TpInsc", h.employerTpInsc) +
         element("NrInsc", h.employerNrInsc) + "</IdeEmpregador>";
    s += "<IdeTransmissor>" + element("TpInsc", h.senderTpInsc) + element("NrInsc", h.senderNrInsc) +
         "</IdeTransmissor>";
    s += "<Eventos>" + element("Id", h.id) + "</Eventos>";
    for (const std::string& t : signedTexts) {
        // Same cut as in eventText, but line ends stay as the signed text has them, so nothing
        // inside the signed document changes.
        const std::size_t at = t.find("<eSocial");
        s += at == std::string::npos ? t : t.substr(at);
    }
    s += "</EnvioLoteEventos></eSocial>";
    return s;
}

}  // namespace esocial::lottools
