/*
 * Classifies a failure by rethrowing it and catching it by type. A text exception is mapped by its
 * exact text, or by its prefix for end of file; any other text falls through to the last return.
 */
#include "model/RewriteFailure.h"

#include "platform/Exceptions.h"

#include <new>

std::string DescribeRewriteFailure(const std::exception_ptr& error, const std::string& sourcePath) {
    try {
        std::rethrow_exception(error);
    } catch (const CTextException& text) {
        // The rewriter's own texts, one per way it refuses or stops a source.
        const std::string& said = text.GetText();
        if (said == "Invalid file name.") {
            return "source has no file name";
        }
        if (said == "Invalid model file.") {
            return "not an ASCII model file";
        }
        if (said == "Cannot open output file.") {
            return "cannot open output file";
        }
        if (said.starts_with("Unexepected EOF")) {
            return "unexpected end of file";
        }
    } catch (const CFileException& file) {
        // A file error carries the name of its file, so a match with the source path separates
        // read failures from write failures.
        return file.m_strFileName == sourcePath ? "cannot read source" : "cannot write output file";
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (...) {
        return "unexpected error";
    }
    return "unexpected error";
}
