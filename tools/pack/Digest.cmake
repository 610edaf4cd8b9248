# Writes OUTPUT, a source file that holds one digest of the files in INPUTS.

foreach(input IN LISTS INPUTS)
    file(MD5 ${input} digest)
    string(MD5 total "${total}${digest}")
endforeach()
file(WRITE ${OUTPUT} "namespace Pack { extern const char kCodeDigest[] = \"${total}\"; }\n")
