/*
 * Save As XML, Save As FM and Delete Master Pages By Name: the file-level
 * commands that write a document (or the selected components of a book) as XML
 * beside its FrameMaker file and back, with the user's batch file run after the
 * XML is written, and the book-wide removal of one named master page.
 */
#ifndef BK_SAVEAS_H
#define BK_SAVEAS_H

#include <fdk/fdk.h>

#include <string>

/* The batch file the deliverables before FrameMaker 2022 run after Save As XML. */
#define BK_FIXED_BATCH_FILE "C:\\tools_and_templates\\batch_files\\Copy_all_files_to_local_webserver.bat"

StringT ReplaceFinalExtension(ConStringT path, ConStringT extension);
IntT SaveAsXmlHasBatchFile(void);
void RunSaveAsXmlBatchFile(void);
F_ObjHandleT SaveDocAsXml(F_ObjHandleT doc, IntT flag, IntT runBatch, IntT statusMode,
                          std::string *failure = nullptr);
void SaveBookAsXml(F_ObjHandleT book, IntT report, IntT runBatch);
F_ObjHandleT SaveDocAsFm(F_ObjHandleT doc, IntT flag, std::string *failure = nullptr);
void DeleteMasterPagesByName(void);

#endif /* BK_SAVEAS_H */
