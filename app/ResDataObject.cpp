/*
 * Serves resources to the clipboard and to drag and drop, and takes them back in. AddResource
 * fills a sender; the library then asks GetDataSize before GetDataHere, so the size call prepares
 * what the data call copies out. SetData goes the other way, dropping the sender and filling a
 * receiver from the private block. The drop target wraps positions in events, has the owner
 * process them and returns the result left there.
 */
#include "app/ResDataObject.h"

#include <cstring>

#include <wx/log.h>
#include <wx/utils.h>

#include "app/AppEvents.h"
#include "songdb/SingleResourceStorage.h"

using Lumora::Ordivo::SingleResourceStorage;

const wxDataFormat& ResDataObject::GetResDataFormat()
{
    static const wxDataFormat format(wxS("Umbo.Resource"));
    return format;
}

const wxDataFormat& ResDataObject::GetSylkFormat()
{
    static const wxDataFormat format(
        wxS("application/x-openoffice-sylk;windows_formatname=\"Sylk\""));
    return format;
}

uint32_t ResDataObject::GetCurrentProcessId() { return static_cast<uint32_t>(wxGetProcessId()); }

// The rendered block and the text table are marked stale because they were built from the shorter
// list. The SYLK form needs no reset, since each query builds it afresh.
void ResDataObject::AddResource(const std::shared_ptr<SingleResourceStorage>& storage)
{
    receiver.reset();
    renderedBlock.clear();
    blockReady = false;
    textReady = false;
    if (!sender) sender = std::make_unique<ResDataPayload::CSender>();
    sender->Add(storage);
}

size_t ResDataObject::GetResourceCount() const { return receiver ? receiver->GetCount() : 0; }

std::shared_ptr<SingleResourceStorage> ResDataObject::GetResource(size_t index) const
{
    return receiver ? receiver->GetResource(index) : nullptr;
}

uint32_t ResDataObject::GetSourceProcessId() const
{
    return receiver ? receiver->GetSourceProcessId() : 0;
}

wxDataFormat ResDataObject::GetPreferredFormat(Direction) const { return GetResDataFormat(); }

size_t ResDataObject::GetFormatCount(Direction direction) const { return direction == Set ? 1 : 3; }

// Fills as many entries as GetFormatCount gives for the same direction; the two must change
// together, as the caller sizes the array by that count.
void ResDataObject::GetAllFormats(wxDataFormat* formats, Direction direction) const
{
    formats[0] = GetResDataFormat();
    if (direction == Set) return;
    formats[1] = GetSylkFormat();
    formats[2] = wxDataFormat(wxDF_UNICODETEXT);
}

size_t ResDataObject::GetDataSize(const wxDataFormat& format) const
{
    if (!sender) return 0;
    if (format == GetResDataFormat()) {
        // The size is known only once the block is rendered, so it is kept here and GetDataHere
        // copies these same bytes.
        blockReady = sender->RenderBlock(GetCurrentProcessId(), renderedBlock);
        return blockReady ? renderedBlock.size() : 0;
    }
    if (format == GetSylkFormat()) {
        announcedSylkSize = sender->SylkAnnouncedSize();
        return announcedSylkSize;
    }
    if (format == wxDataFormat(wxDF_UNICODETEXT)) {
        if (!textReady) text.SetText(wxString(ExportTable(Lumora::Ordivo::kExportText)));
        textReady = true;
        return text.GetDataSize(format);
    }
    wxLogDebug(wxS("ResDataObject::GetDataSize(): unexpected format"));
    return 0;
}

bool ResDataObject::GetDataHere(const wxDataFormat& format, void* buffer) const
{
    if (!buffer) return false;
    if (format == GetResDataFormat()) {
        // Delivery uses the block up, so a second fetch fails here until GetDataSize has rendered
        // it again.
        if (!blockReady) return false;
        std::memcpy(buffer, renderedBlock.data(), renderedBlock.size());
        renderedBlock.clear();
        renderedBlock.shrink_to_fit();
        blockReady = false;
        return true;
    }
    if (format == GetSylkFormat()) {
        if (!sender) return false;
        const std::string bytes = sender->SylkBytes();
        // The text is built again here and may have grown since its size was announced; copying
        // more than that would run past the buffer.
        if (bytes.size() > announcedSylkSize) return false;
        std::memcpy(buffer, bytes.data(), bytes.size());
        // The library hands on the whole announced size: the bytes after the
        // text are zeros, never what the buffer held before.
        std::memset(static_cast<uint8_t*>(buffer) + bytes.size(), 0,
                    announcedSylkSize - bytes.size());
        return true;
    }
    if (format == wxDataFormat(wxDF_UNICODETEXT))
        return textReady && text.GetDataHere(format, buffer);
    wxLogDebug(wxS("ResDataObject::GetDataHere(): unexpected format"));
    return false;
}

bool ResDataObject::SetData(const wxDataFormat& format, size_t length, const void* buffer)
{
    if (format != GetResDataFormat()) {
        wxLogDebug(wxS("ResDataObject::SetData(): unsupported format"));
        return false;
    }
    textReady = false;
    // The sender and its caches go before the block is read, so a failed read leaves the object
    // empty in both directions.
    sender.reset();
    renderedBlock.clear();
    blockReady = false;
    if (!receiver) receiver = std::make_unique<ResDataPayload::CReceiver>();
    if (length >= ResDataPayload::kProcessIdSize && buffer &&
        receiver->Read(static_cast<const uint8_t*>(buffer), length, targetVersion))
        return true;
    // New data replaces what came before even when it cannot be read: a
    // drop target's object must never hand on the storages of an earlier
    // drop.
    receiver.reset();
    return false;
}

std::wstring ResDataObject::ExportTable(Lumora::Ordivo::EExportFormat format) const
{
    return sender ? sender->ExportTable(format) : std::wstring();
}

ResDataDragEvent::ResDataDragEvent(int id) : wxCommandEvent(EVT_RESDATA_DRAG, id) {}

ResDataDropEvent::ResDataDropEvent(ResDataObject* data, int id)
    : wxCommandEvent(EVT_RESDATA_DROP, id), data(data)
{}

ResDataDropTarget::ResDataDropTarget(wxEvtHandler* owner, int id, TargetVersionQuery query)
    : owner(owner), id(id), query(std::move(query)), resData(new ResDataObject)
{
    // From here the base class owns the object and GetData fills it, so this class must not delete
    // resData.
    SetDataObject(resData);
}

template <typename Event>
wxDragResult ResDataDropTarget::Send(Event& event, wxCoord x, wxCoord y, wxDragResult result)
{
    event.SetEventObject(owner);
    event.x = x;
    event.y = y;
    event.result = result;
    // The event is processed before this call returns, so it can live on the caller's stack.
    // Without an owner the incoming result comes back unchanged.
    if (owner) owner->ProcessEvent(event);
    return event.result;
}

wxDragResult ResDataDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested)
{
    // A drag the library refuses is not put to the owner, whose handler therefore cannot turn it
    // into an acceptance.
    if (suggested == wxDragNone) return wxDragNone;
    ResDataDragEvent event(id);
    return lastResult = Send(event, x, y, suggested);
}

wxDragResult ResDataDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult)
{
    Lumora::Ordivo::CProductVersion* version = query ? query() : nullptr;
    if (!version) return wxDragError;
    // The version must be set before GetData, which passes the block to SetData, where it is read
    // for that version. If no resources come out, no drop event is sent.
    resData->SetTargetVersion(version);
    if (!GetData() || resData->GetResourceCount() == 0) return wxDragError;
    ResDataDropEvent event(resData, id);
    return Send(event, x, y, lastResult);
}
